// The game record and the progress file, as a player pastes or attaches them: whatever the
// text, each reader refuses it with a reason or gives what it holds within its limits, and a
// game record writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "board/ProgressFile.h"
#include "board/ReplayRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (auto record = ReplayRecord::Read(text, &why)) {
    FUZZ_CHECK(record->moves.size() <= ReplayRecord::kMaxMoves, "more moves than a record holds");
    for (const ReplayMove& m : record->moves) {
      FUZZ_CHECK(m.slot >= 0 && m.slot <= 2, "slot out of range");
      FUZZ_CHECK(m.turns >= 0 && m.turns <= 3, "turns out of range");
      FUZZ_CHECK(m.cell >= -1 && m.cell < 64, "cell out of range");
    }
    const std::string written = record->Write();
    auto again = ReplayRecord::Read(written, &why);
    FUZZ_CHECK(again.has_value(), "the written record is refused: " + why);
    FUZZ_CHECK(again->Write() == written, "the written record does not read back the same");
  } else {
    FUZZ_CHECK(!why.empty(), "a record refused without a reason");
  }

  why.clear();
  if (auto staged = ProgressFile::Read(text, &why)) {
    FUZZ_CHECK(staged->after.best >= 0 && staged->after.rotators >= 0, "a negative count staged");
  } else {
    FUZZ_CHECK(!why.empty(), "a progress file refused without a reason");
  }
  return 0;
}
