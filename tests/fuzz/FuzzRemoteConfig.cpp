// The remote configuration text: refused with a reason's name, or kept as plain values only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "services/local/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  LocalRemoteConfig config(nullptr);
  config.SetDefaults({{"adUnitRewarded", "house_rotator"}});
  std::string reason;
  const bool ok = config.Accept(std::string(reinterpret_cast<const char*>(data), size), &reason);
  FUZZ_CHECK(ok || !reason.empty(), "a refusal without a reason");
  config.Activate();
  if (!ok)
    FUZZ_CHECK(config.GetString("adUnitRewarded") == "house_rotator", "a refused text changed a value");
  (void)config.GetString("anything");
  return 0;
}
