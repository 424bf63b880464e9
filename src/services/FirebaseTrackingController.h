// First-week retention: counts game starts during the seven days after the first run and
// sends one event each at the 3rd, 6th, 9th and 12th. Dates are ISO "YYYY-MM-DD" in UTC.
#pragma once
#include <cstdint>

#include "services/StoredKeys.h"

class FirebaseTrackingController {
 public:
  static constexpr const char* DATA_KEY_FIRST_DAY = StoredKeys::FirstDayTracking.name;
  static constexpr const char* DATA_KEY_FIRST_WEEK = StoredKeys::FirstWeekTracking.name;
  static constexpr const char* DATA_KEY_TRACK_SESSION_START_X3 = StoredKeys::TrackedSessionStartX3.name;
  static constexpr const char* DATA_KEY_TRACK_SESSION_START_X6 = StoredKeys::TrackedSessionStartX6.name;
  static constexpr const char* DATA_KEY_TRACK_SESSION_START_X9 = StoredKeys::TrackedSessionStartX9.name;
  static constexpr const char* DATA_KEY_TRACK_SESSION_START_X12 = StoredKeys::TrackedSessionStartX12.name;
  static constexpr const char* DATA_KEY_TOTAL_SESSION_START = StoredKeys::CountSessionStart.name;

  // Seconds since 1970 (UTC); the first week ends at 00:00 UTC of its stored date.
  static inline std::int64_t firstDayTracking = 0;
  static inline std::int64_t firstWeekTracking = 0;
  static inline bool isTrackedSessionStartX3 = false;
  static inline bool isTrackedSessionStartX6 = false;
  static inline bool isTrackedSessionStartX9 = false;
  static inline bool isTrackedSessionStartX12 = false;
  static inline int countSessionStart = 0;
  static inline bool isInitialized = false;

  static void Init();
  static void TrackSessionStart();
  static void Reset();  // a new run of the app
};
