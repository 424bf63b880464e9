// The saved-game record: whatever the stored text, the reader either refuses it with a
// reason or gives a record within its limits that writes back to a text it reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "board/DataStatic.h"
#include "board/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  SavedGame::Limits lim;
  lim.templates = 31;
  std::string why;
  std::vector<std::string> skipped;
  auto record = SavedGame::Read(text, lim, &why, &skipped);
  if (!record) {
    FUZZ_CHECK(!why.empty(), "a refusal without a reason");
    return 0;
  }
  FUZZ_CHECK(record->score >= 0 && record->score <= DataStatic::MAX_SCORE, "score out of bound");
  FUZZ_CHECK(record->dataMap.size() == record->dataColor.size(), "cells and colours differ in count");
  for (std::size_t i = 0; i < record->dataMap.size(); ++i) {
    FUZZ_CHECK(record->dataMap[i] >= 0 && record->dataMap[i] < lim.cells, "cell out of range");
    FUZZ_CHECK(record->dataColor[i] >= 0 && record->dataColor[i] < lim.colors, "colour out of range");
  }
  FUZZ_CHECK(record->infoBlockSaves.size() <= std::size_t(lim.slots), "more pieces than slots");
  for (const InfoBlockSave& p : record->infoBlockSaves) {
    FUZZ_CHECK(p.indexSpawn >= 0 && p.indexSpawn < lim.slots, "slot out of range");
    FUZZ_CHECK(p.idPrefab >= 0 && p.idPrefab < lim.templates, "template out of range");
    FUZZ_CHECK(p.idColor >= 0 && p.idColor < lim.colors, "piece colour out of range");
  }
  // What the game writes back, it reads back as the same record.
  const std::string written = SavedGame::Write(*record);
  auto again = SavedGame::Read(written, lim, &why);
  FUZZ_CHECK(again.has_value(), "the written record is refused: " + why);
  FUZZ_CHECK(SavedGame::Write(*again) == written, "the written record does not read back the same");
  return 0;
}
