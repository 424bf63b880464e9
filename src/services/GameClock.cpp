// The game's wall clock and the ISO date texts every stored date is written in.
#include "services/GameClock.h"

#include <ctime>

#include "engine/core/Time.h"
#include "engine/platform/LocalTime.h"

namespace {

// While `on` is set, the time is `utc` plus the real seconds passed since `realAtSet`. Switching
// `on` off leaves the other fields as they were, but they are not read until the next Set.
struct FixedClock {
  bool on = false;
  std::int64_t utc = 0;
  int offsetMinutes = 0;
  double realAtSet = 0;
};
FixedClock& Fixed() {
  static FixedClock f;
  return f;
}

// Days from civil date (proleptic Gregorian), after H. Hinnant's public-domain algorithm.
int DaysFromCivil(int y, unsigned m, unsigned d) {
  // January and February count as months of the year before, which puts the leap day at the very
  // end of the counted year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // gives era -1, not 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
  // 719468 gives day 0.
  return era * 146097 + static_cast<int>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, hence January
// 1, and the last line adds back the year taken from January and February: 1970.
void CivilFromDays(int z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yoe) + era * 400 + (m <= 2);
}

// `n` digits at least, zero-padded.
void PutDigits(std::string& out, unsigned v, int n) {
  char buf[12];
  int len = 0;
  // The body runs at least once so that 0 yields a digit. Digits come out lowest first and are
  // reversed below; 7 with n = 2 becomes "07", and longer numbers are not cut.
  do {
    buf[len++] = char('0' + v % 10);
    v /= 10;
  } while (v && len < 12);
  for (int i = len; i < n; ++i) out += '0';
  while (len) out += buf[--len];
}

// Accepts digits alone, no sign or space, and fails when the text ends early. After a failure
// `out` may hold a partial number.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// `m` must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
unsigned DaysInMonth(int y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

int SystemOffsetMinutes(std::time_t t) { return engine::LocalUtcOffsetMinutes(static_cast<std::int64_t>(t)); }

}  // namespace

std::int64_t GameClock::NowUtc() {
  FixedClock& f = Fixed();
  // A fixed clock still runs, with fractions cut: set to 1000, it reads 1002 after 2.9 real
  // seconds.
  if (f.on) return f.utc + static_cast<std::int64_t>(engine::Time::realtimeSinceStartup - f.realAtSet);
  return static_cast<std::int64_t>(std::time(nullptr));
}

int GameClock::UtcOffsetMinutes() {
  FixedClock& f = Fixed();
  if (f.on) return f.offsetMinutes;
  return SystemOffsetMinutes(std::time(nullptr));
}

void GameClock::Set(std::int64_t utcSeconds, int utcOffsetMinutes) {
  FixedClock& f = Fixed();
  f.on = true;
  f.utc = utcSeconds;
  f.offsetMinutes = utcOffsetMinutes;
  f.realAtSet = engine::Time::realtimeSinceStartup;
}

void GameClock::UseSystem() { Fixed().on = false; }
bool GameClock::IsFixed() { return Fixed().on; }

int GameClock::UtcDay() { return DayOf(NowUtc()); }
// The offset is added before the day is taken: 23:30 UTC at +60 minutes already belongs to the
// next local day.
int GameClock::LocalDay() { return DayOf(NowUtc() + std::int64_t(UtcOffsetMinutes()) * 60); }
std::string GameClock::UtcDate() { return FormatIsoDate(UtcDay()); }
std::string GameClock::LocalDate() { return FormatIsoDate(LocalDay()); }

std::optional<int> ParseIsoDate(std::string_view s) {
  int y, m, d;
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, m) || !Digits(s, 8, 2, d)) return std::nullopt;
  // The month is checked before DaysInMonth is reached. 2023-02-29 fails here, and so does a year
  // before 1970, so a parsed day is never negative.
  if (y < 1970 || m < 1 || m > 12 || d < 1 || static_cast<unsigned>(d) > DaysInMonth(y, static_cast<unsigned>(m)))
    return std::nullopt;
  return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::string FormatIsoDate(int days) {
  int y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  std::string out;
  PutDigits(out, y < 0 ? 0 : unsigned(y), 4);
  out += '-';
  PutDigits(out, m, 2);
  out += '-';
  PutDigits(out, d, 2);
  return out;
}

std::optional<std::int64_t> ParseIsoInstant(std::string_view s) {
  if (s.size() != 20 || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z') return std::nullopt;
  auto day = ParseIsoDate(s.substr(0, 10));
  int h, mi, se;
  if (!day || !Digits(s, 11, 2, h) || !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se)) return std::nullopt;
  if (h > 23 || mi > 59 || se > 59) return std::nullopt;
  // The 64-bit cast comes before the multiplication, which would overflow 32 bits for days in 2038
  // and later. "1970-01-02T01:00:05Z" gives 86400 + 3600 + 5 = 90005.
  return std::int64_t(*day) * 86400 + h * 3600 + mi * 60 + se;
}

std::string FormatIsoInstant(std::int64_t t) {
  int day = DayOf(t);
  // The fields below need a remainder from 0 to 86399. For 90005 the day is 1 and 3605 seconds
  // remain, written as 01:00:05.
  std::int64_t rest = t - std::int64_t(day) * 86400;
  std::string out = FormatIsoDate(day);
  out += 'T';
  PutDigits(out, unsigned(rest / 3600), 2);
  out += ':';
  PutDigits(out, unsigned(rest / 60 % 60), 2);
  out += ':';
  PutDigits(out, unsigned(rest % 60), 2);
  out += 'Z';
  return out;
}
