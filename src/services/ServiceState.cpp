// Adds the rewarded video's and the retention tracker's state to a state report.
#include "services/ServiceState.h"

#include "services/AdmobController.h"
#include "services/FirebaseTrackingController.h"
#include "services/GameClock.h"
#include "services/ReportObject.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

// Each section is finished before the next is added to `state`, because adding a member may move
// the earlier ones and leave their writers pointing nowhere.
void AddServiceState(engine::Json& state) {
  ReportObject s(state);
  ReportObject ad = s.Object("ad");
  if (auto* ads = AdmobController::Instance) {
    ad.Put("state", ads->StateName());
    ad.Put("tryLoadVideoCount", ads->tryLoadVideoCount);
    ad.Put("unit", ads->androidAdsUnit.rewardedAdUnit);
  } else {
    // Without a controller this is the section's only member; the count and the unit are absent.
    ad.Put("state", "Empty");
  }
  using T = FirebaseTrackingController;
  ReportObject tracker = s.Object("tracker");
  tracker.Put("isInitialized", T::isInitialized);
  tracker.Put("countSessionStart", T::countSessionStart);
  // Empty until the tracker is initialized, so an unset time is not reported as a real date. DayOf
  // drops the time of day: 1700000000 is day 19675, "2023-11-14".
  tracker.Put("firstDayTracking", T::isInitialized ? FormatIsoDate(DayOf(T::firstDayTracking)) : "");
  tracker.Put("firstWeekTracking", T::isInitialized ? FormatIsoDate(DayOf(T::firstWeekTracking)) : "");
  tracker.Put("x3", T::isTrackedSessionStartX3);
  tracker.Put("x6", T::isTrackedSessionStartX6);
  tracker.Put("x9", T::isTrackedSessionStartX9);
  tracker.Put("x12", T::isTrackedSessionStartX12);
  ReportObject clock = s.Object("clock");
  clock.Put("now", FormatIsoInstant(GameClock::NowUtc()));
  clock.Put("utcOffsetMinutes", GameClock::UtcOffsetMinutes());
  // May differ from the date in `now`: at 23:30Z with an offset of 60 it is already the next day.
  clock.Put("localDate", GameClock::LocalDate());
}

void AddServiceVisible(engine::Json& visible) {
  engine::Scene* scene = engine::Scene::Current();
  // No current scene, no such node, or a node hidden through a parent all add nothing.
  if (engine::Node* panel = scene ? scene->Find("HouseVideo") : nullptr; panel && panel->ActiveInHierarchy())
    visible.push_back("HouseVideo");
}
