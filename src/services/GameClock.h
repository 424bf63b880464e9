// The one wall clock of the game's dates (daily gift, view limit, retention): the system's,
// or a fixed instant set by tests that then runs on with the engine's real time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class GameClock {
 public:
  // Seconds since 1970-01-01T00:00:00Z.
  static std::int64_t NowUtc();
  // Local time minus UTC, in minutes, at this moment.
  static int UtcOffsetMinutes();
  // From now on the clock reads `utcSeconds`, advancing with real time, at this offset.
  static void Set(std::int64_t utcSeconds, int utcOffsetMinutes);
  static void UseSystem();
  static bool IsFixed();

  static std::string UtcDate();    // "YYYY-MM-DD"
  static std::string LocalDate();  // "YYYY-MM-DD" at the current offset
  static int UtcDay();             // days since 1970-01-01
  static int LocalDay();
};

// --- ISO texts --------------------------------------------------------------------------
// Days since 1970-01-01 of a strict "YYYY-MM-DD" (a real calendar date); nullopt otherwise.
std::optional<int> ParseIsoDate(std::string_view text);
std::string FormatIsoDate(int daysSinceEpoch);
// A strict "YYYY-MM-DDTHH:MM:SSZ"; nullopt otherwise.
std::optional<std::int64_t> ParseIsoInstant(std::string_view text);
std::string FormatIsoInstant(std::int64_t utcSeconds);
// Floor division of seconds into days, right for instants before 1970 too.
inline int DayOf(std::int64_t seconds) {
  std::int64_t d = seconds / 86400;
  if (seconds % 86400 < 0) --d;
  return static_cast<int>(d);
}
