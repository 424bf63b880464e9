// The local time zone's offset from UTC, as the system (or the browser) has it.
#pragma once

#include <cstdint>

namespace engine {

// Minutes local time is ahead of UTC at the instant `utcSeconds` (negative west of Greenwich).
int LocalUtcOffsetMinutes(std::int64_t utcSeconds);

}  // namespace engine
