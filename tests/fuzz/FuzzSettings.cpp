// The settings file: any bytes load without a crash, keep only values of the three types, and
// what is then saved is read back whole and equal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"

namespace {

// The store in memory: the fuzzed bytes as the file, the saved bytes kept.
class MemoryStorage : public engine::Storage {
 public:
  std::optional<std::string> bytes, previous;
  std::optional<std::string> Load(std::string*) override { return bytes; }
  std::optional<std::string> LoadPrevious(std::string*) override { return previous; }
  bool Save(const std::string& b, std::string* error) override {
    if (b.size() > engine::Settings::kMaxBytes) {
      if (error) *error = "too large";
      return false;
    }
    previous = bytes;
    bytes = b;
    return true;
  }
  std::string MoveAside() override {
    bytes.reset();
    return "memory.corrupt";
  }
  std::string Describe() const override { return "memory"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  using engine::Settings;
  MemoryStorage storage;
  storage.bytes = std::string(reinterpret_cast<const char*>(data), size);
  // The second half of the input is the journal copy, so both paths of the loader run.
  if (size > 2 && data[0] == 'J')
    storage.previous = std::string(reinterpret_cast<const char*>(data) + size / 2, size - size / 2);
  Settings::Attach(&storage);
  // A change to save (the loaded store may already be clean).
  Settings::SetInt("fuzz_probe", Settings::GetInt("fuzz_probe", 0) == 1 ? 2 : 1);
  const auto before = Settings::All();
  for (const auto& entry : before)
    if (const float* f = std::get_if<float>(&entry.second))
      FUZZ_CHECK(std::isfinite(*f), "a non-finite float was kept");
  // A counter read the way the game reads one never leaves its range.
  const int best = Settings::GetIntInRange("best_score", 0, 999999999, 0);
  FUZZ_CHECK(best >= 0 && best <= 999999999, "GetIntInRange out of range");
  FUZZ_CHECK(Settings::Save(), "saving what was read failed");
  Settings::Detach();

  MemoryStorage again;
  again.bytes = storage.bytes;
  engine::Log::Clear();
  Settings::Attach(&again);
  FUZZ_CHECK(engine::Log::CountErrors() == 0, "the saved store does not read back cleanly");
  const auto after = Settings::All();
  FUZZ_CHECK(after == before, "the saved store reads back different values");
  Settings::Detach();
  return 0;
}
