// Migration of the stored data, one step per version.
#include "board/StoreVersion.h"

#include "board/RecordText.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

using engine::Log;
using engine::Settings;

namespace {
// Step n turns a store of version n into version n + 1. The first format needs nothing:
// every key keeps its name, type and meaning, and the keys added since have defaults.
void FromFirstFormat() {}

using Step = void (*)();
constexpr Step kSteps[StoreVersion::kCurrent] = {FromFirstFormat};
}  // namespace

int StoreVersion::Stored() { return StoredKeys::StoreVersion.Get(); }

void StoreVersion::Migrate() {
  const int stored = Stored();
  if (stored == kCurrent) return;
  if (stored > kCurrent || stored < 0) {
    Log::Error(RecordText::Join({"the stored data has version ", stored, ", this game knows up to ", kCurrent,
                                 "; it is read as it is and not migrated"}));
    return;
  }
  for (int v = stored; v < kCurrent; ++v) kSteps[v]();
  StoredKeys::StoreVersion.Set(kCurrent);
  Settings::Save();
  Log::Info(RecordText::Join({"stored data migrated from version ", stored, " to ", kCurrent}));
}
