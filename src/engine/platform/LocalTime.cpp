#include "engine/platform/LocalTime.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's own zone rules: the C library's time zone glue stays out of the download.
EM_JS(int, bp_local_utc_offset_minutes, (double seconds),
      { return -new Date(seconds * 1000).getTimezoneOffset(); });
#else
#include <ctime>
#endif

namespace engine {

int LocalUtcOffsetMinutes(std::int64_t utcSeconds) {
#ifdef __EMSCRIPTEN__
  return bp_local_utc_offset_minutes(static_cast<double>(utcSeconds));
#else
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
  const std::time_t asUtc = _mkgmtime(&local);
#else
  localtime_r(&t, &local);
  // The local broken-down time read as if it were UTC, minus the instant itself.
  const std::time_t asUtc = timegm(&local);
#endif
  return static_cast<int>((static_cast<std::int64_t>(asUtc) - utcSeconds) / 60);
#endif
}

}  // namespace engine
