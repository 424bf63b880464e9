// Adds the rewarded video's and the retention tracker's state to a state report.
#include "services/ServiceState.h"

#include "services/AdmobController.h"
#include "services/FirebaseTrackingController.h"
#include "services/GameClock.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

void AddServiceState(engine::Json& s) {
  auto* ads = AdmobController::Instance;
  s["ad"] = ads ? engine::Json{{"state", ads->StateName()},
                               {"tryLoadVideoCount", ads->tryLoadVideoCount},
                               {"unit", ads->androidAdsUnit.rewardedAdUnit}}
                : engine::Json{{"state", "Empty"}};
  using T = FirebaseTrackingController;
  s["tracker"] = {{"isInitialized", T::isInitialized},
                  {"countSessionStart", T::countSessionStart},
                  {"firstDayTracking", T::isInitialized ? FormatIsoDate(DayOf(T::firstDayTracking)) : ""},
                  {"firstWeekTracking", T::isInitialized ? FormatIsoDate(DayOf(T::firstWeekTracking)) : ""},
                  {"x3", T::isTrackedSessionStartX3},
                  {"x6", T::isTrackedSessionStartX6},
                  {"x9", T::isTrackedSessionStartX9},
                  {"x12", T::isTrackedSessionStartX12}};
  s["clock"] = {{"now", FormatIsoInstant(GameClock::NowUtc())},
                {"utcOffsetMinutes", GameClock::UtcOffsetMinutes()},
                {"localDate", GameClock::LocalDate()}};
}

void AddServiceVisible(engine::Json& visible) {
  engine::Scene* scene = engine::Scene::Current();
  if (engine::Node* panel = scene ? scene->Find("HouseVideo") : nullptr; panel && panel->ActiveInHierarchy())
    visible.push_back("HouseVideo");
}
