// First-week retention tracking over the stored settings and the game clock.
#include "services/FirebaseTrackingController.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/settings/Settings.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/GameClock.h"
#include "services/LogText.h"

using engine::Log;
using engine::Settings;

namespace {

// The stored date at 00:00 UTC; a text that is not a date is logged and treated as absent.
std::optional<std::int64_t> ReadDate(const char* key) {
  std::string text = Settings::GetString(key, "");
  if (text.empty()) return std::nullopt;
  if (auto day = ParseIsoDate(text)) return std::int64_t(*day) * 86400;
  Log::Error(std::string(key) + ": " + EscapeForLog(text, 40) + " is not a date; treated as absent");
  return std::nullopt;
}

}  // namespace

void FirebaseTrackingController::Init() {
  const std::int64_t now = GameClock::NowUtc();
  bool wrote = false;
  if (auto day = ReadDate(DATA_KEY_FIRST_DAY)) {
    firstDayTracking = *day;
  } else {
    firstDayTracking = now;
    Settings::SetString(DATA_KEY_FIRST_DAY, FormatIsoDate(DayOf(now)));
    wrote = true;
  }
  Log::Info("firstDayTracking=" + FormatIsoDate(DayOf(firstDayTracking)));
  if (auto day = ReadDate(DATA_KEY_FIRST_WEEK)) {
    firstWeekTracking = *day;
  } else {
    // Only the date is stored, so the week ends at its midnight, in this run as in later ones.
    int end = DayOf(now + 7 * 86400);
    firstWeekTracking = std::int64_t(end) * 86400;
    Settings::SetString(DATA_KEY_FIRST_WEEK, FormatIsoDate(end));
    wrote = true;
  }
  Log::Info("FirstWeekTracking=" + FormatIsoDate(DayOf(firstWeekTracking)));
  isTrackedSessionStartX3 = Settings::GetInt(DATA_KEY_TRACK_SESSION_START_X3, 0) == 1;
  isTrackedSessionStartX6 = Settings::GetInt(DATA_KEY_TRACK_SESSION_START_X6, 0) == 1;
  isTrackedSessionStartX9 = Settings::GetInt(DATA_KEY_TRACK_SESSION_START_X9, 0) == 1;
  isTrackedSessionStartX12 = Settings::GetInt(DATA_KEY_TRACK_SESSION_START_X12, 0) == 1;
  countSessionStart = Settings::GetInt(DATA_KEY_TOTAL_SESSION_START, 0);
  if (countSessionStart < 0) {
    Log::Error("count_session_start: " + std::to_string(countSessionStart) + " is negative; 0 is used");
    countSessionStart = 0;
  }
  if (wrote) Settings::Save();
  isInitialized = true;
}

void FirebaseTrackingController::TrackSessionStart() {
  if (!isInitialized) return;
  const std::int64_t now = GameClock::NowUtc();
  Log::Info("now=" + FormatIsoInstant(now));
  if (now < firstWeekTracking) {
    countSessionStart = engine::AddWithin(countSessionStart, 1, 0, std::numeric_limits<int>::max());
    struct Step {
      int threshold;
      bool* flag;
      const char* key;
      const char* event;
    };
    const Step steps[] = {
        {3, &isTrackedSessionStartX3, DATA_KEY_TRACK_SESSION_START_X3, "first_week_session_start_x3"},
        {6, &isTrackedSessionStartX6, DATA_KEY_TRACK_SESSION_START_X6, "first_week_session_start_x6"},
        {9, &isTrackedSessionStartX9, DATA_KEY_TRACK_SESSION_START_X9, "first_week_session_start_x9"},
        {12, &isTrackedSessionStartX12, DATA_KEY_TRACK_SESSION_START_X12, "first_week_session_start_x12"},
    };
    for (const Step& s : steps) {
      if (countSessionStart < s.threshold || *s.flag) continue;
      FirebaseAnalyticsHelper::LogEvent(s.event);
      *s.flag = true;
      Settings::SetInt(s.key, 1);
    }
  }
  Settings::SetInt(DATA_KEY_TOTAL_SESSION_START, countSessionStart);
  Settings::Save();
  Log::Info("SessionStarted=" + std::to_string(countSessionStart));
  Log::Info("TrackSessionStart Done");
}

void FirebaseTrackingController::Reset() {
  firstDayTracking = firstWeekTracking = 0;
  isTrackedSessionStartX3 = isTrackedSessionStartX6 = isTrackedSessionStartX9 = isTrackedSessionStartX12 = false;
  countSessionStart = 0;
  isInitialized = false;
}
