// First-week retention tracking over the stored settings and the game clock.
#include "services/FirebaseTrackingController.h"

#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/settings/Settings.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/GameClock.h"
#include "services/LogText.h"

using engine::Log;
using engine::Settings;

namespace {

// A stored date: absent (ok, no day), a date at 00:00 UTC, or unreadable (not ok).
struct StoredDate {
  bool ok = true;
  std::optional<std::int64_t> day;
};

// The stored value as it is: a number where a date belongs fails, it is not taken as absent.
StoredDate ReadDate(const StoredText& key) {
  const auto& all = Settings::All();
  auto it = all.find(key.name);
  if (it == all.end()) return {};
  const std::string* text = std::get_if<std::string>(&it->second);
  if (text && text->empty()) return {};
  if (text)
    if (auto day = ParseIsoDate(*text)) return {true, std::int64_t(*day) * 86400};
  Log::Info(std::string(key.name) + ": " + (text ? EscapeForLog(*text, 40) : std::string("a number")) +
            " is not a date");
  return {false, std::nullopt};
}

}  // namespace

// A stored date that cannot be read fails the start of tracking and rewrites nothing, so a
// damaged store never opens a new first week; that run sends no retention event.
void FirebaseTrackingController::Init() {
  const std::int64_t now = GameClock::NowUtc();
  bool wrote = false;
  auto fail = [&wrote] {
    if (wrote) Settings::Save();
    Log::Error("Error Init FirebaseTrackingController");
  };
  const StoredDate first = ReadDate(StoredKeys::FirstDayTracking);
  if (!first.ok) return fail();
  const std::int64_t firstDay = first.day ? *first.day : now;
  if (!first.day) {
    StoredKeys::FirstDayTracking.Set(FormatIsoDate(DayOf(now)));
    wrote = true;
  }
  Log::Info("firstDayTracking=" + FormatIsoDate(DayOf(firstDay)));
  const StoredDate week = ReadDate(StoredKeys::FirstWeekTracking);
  if (!week.ok) return fail();
  // Only the date is stored, so the week ends at its midnight, in this run as in later ones.
  const std::int64_t firstWeek = week.day ? *week.day : std::int64_t(DayOf(now + 7 * 86400)) * 86400;
  if (!week.day) {
    StoredKeys::FirstWeekTracking.Set(FormatIsoDate(DayOf(firstWeek)));
    wrote = true;
  }
  firstDayTracking = firstDay;
  firstWeekTracking = firstWeek;
  Log::Info("FirstWeekTracking=" + FormatIsoDate(DayOf(firstWeekTracking)));
  isTrackedSessionStartX3 = StoredKeys::TrackedSessionStartX3.Get() == 1;
  isTrackedSessionStartX6 = StoredKeys::TrackedSessionStartX6.Get() == 1;
  isTrackedSessionStartX9 = StoredKeys::TrackedSessionStartX9.Get() == 1;
  isTrackedSessionStartX12 = StoredKeys::TrackedSessionStartX12.Get() == 1;
  countSessionStart = StoredKeys::CountSessionStart.Get();
  if (wrote) Settings::Save();
  isInitialized = true;
}

void FirebaseTrackingController::TrackSessionStart() {
  if (!isInitialized) return;
  const std::int64_t now = GameClock::NowUtc();
  Log::Info("now=" + FormatIsoInstant(now));
  if (now < firstWeekTracking) {
    countSessionStart = engine::AddWithin(countSessionStart, 1, 0, StoredKeys::CountSessionStart.hi);
    struct Step {
      int threshold;
      bool* flag;
      const StoredInt& key;
      const char* event;
    };
    const Step steps[] = {
        {3, &isTrackedSessionStartX3, StoredKeys::TrackedSessionStartX3, "first_week_session_start_x3"},
        {6, &isTrackedSessionStartX6, StoredKeys::TrackedSessionStartX6, "first_week_session_start_x6"},
        {9, &isTrackedSessionStartX9, StoredKeys::TrackedSessionStartX9, "first_week_session_start_x9"},
        {12, &isTrackedSessionStartX12, StoredKeys::TrackedSessionStartX12, "first_week_session_start_x12"},
    };
    for (const Step& s : steps) {
      if (countSessionStart < s.threshold || *s.flag) continue;
      FirebaseAnalyticsHelper::LogEvent(s.event);
      *s.flag = true;
      s.key.Set(1);
    }
  }
  StoredKeys::CountSessionStart.Set(countSessionStart);
  if (!Settings::Save()) return Log::Error("TrackSessionStart Error");
  Log::Info("SessionStarted=" + std::to_string(countSessionStart));
  Log::Info("TrackSessionStart Done");
}

void FirebaseTrackingController::Reset() {
  firstDayTracking = firstWeekTracking = 0;
  isTrackedSessionStartX3 = isTrackedSessionStartX6 = isTrackedSessionStartX9 = isTrackedSessionStartX12 = false;
  countSessionStart = 0;
  isInitialized = false;
}
