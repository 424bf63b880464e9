// The daily limit on rewarded views for a rotator: 15 a local date, the count stored with
// the date it belongs to, so a new date starts it again.
#pragma once
#include "services/StoredKeys.h"

class RotatorViewLimit {
 public:
  static constexpr const char* KEY_COUNT = StoredKeys::CountViewAdsGetRotator.name;
  static constexpr const char* KEY_DAY = StoredKeys::CountViewAdsGetRotatorDay.name;
  static constexpr int kViewsPerDay = 15;

  struct Count {
    int views = 0;
    int day = 0;  // local day the views belong to
  };
  // Today's views; another date, or a broken stored value (logged), counts as none.
  static Count Today();
  static bool Reached(const Count& c) { return c.views > kViewsPerDay - 1; }
  // Writes one more view for the count taken at the tap (no save: the grant saves it).
  static void WriteView(const Count& atTap);
};
