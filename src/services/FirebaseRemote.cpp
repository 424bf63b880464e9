// The remote configuration fetch and the checks its one value must pass before it is used.
#include "services/FirebaseRemote.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "services/AdmobController.h"
#include "services/LastingInstance.h"
#include "services/LogText.h"
#include "services/MainThreadQueue.h"
#include "services/RemoteConfigService.h"
#include "services/ServiceHub.h"

using engine::Log;

void FirebaseRemote::OnCreate() {
  duplicate_ = !KeepFirstInstance(this, Instance);
  if (duplicate_) return;
}

void FirebaseRemote::OnStart() {
  if (!duplicate_) Fetch(nullptr);
}

void FirebaseRemote::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void FirebaseRemote::Fetch(std::function<void(bool)> cb) {
  if (isFetching) return;
  callback = std::move(cb);
  if (isFetched) {
    if (callback) callback(true);
    return;
  }
  RemoteConfigService* service = ServiceHub::RemoteConfig();
  auto* ads = AdmobController::Instance;
  if (!service || !ads) {
    Log::Error("remote configuration: no service or no ad controller; nothing fetched");
    if (callback) callback(false);
    return;
  }
  isFetching = true;
  // A key the service lacks leaves the configured unit in use.
  service->SetDefaults({{KEY_AD_UNIT_REWARDED, ads->androidAdsUnit.rewardedAdUnit}});
  service->Fetch(0, [](bool completed, const std::string& exception) {
    // The completion may come on another thread; the values are applied on the main one.
    MainThreadQueue::Post([completed, exception] {
      if (Instance) Instance->FetchComplete(completed, exception);
      else isFetching = false;
    });
  });
}

void FirebaseRemote::FetchComplete(bool completed, const std::string& exception) {
  RemoteConfigService* service = ServiceHub::RemoteConfig();
  bool result = false;
  if (!completed) {
    Log::Error("remote configuration fetch did not complete: " + EscapeForLog(exception));
  } else if (!service || !service->LastFetchSucceeded()) {
    Log::Error("remote configuration fetch failed: " + (service ? service->LastFailureReason() : std::string("no service")));
  } else {
    service->Activate();
    std::string unit = service->GetString(KEY_AD_UNIT_REWARDED);
    auto* ads = AdmobController::Instance;
    if (ads && ads->KnowsUnit(unit)) {
      if (unit != ads->androidAdsUnit.rewardedAdUnit) Log::Info("remote configuration: rewarded ad unit " + unit);
      ads->androidAdsUnit.rewardedAdUnit = unit;
    } else {
      // Only a short id from the ad service's own table may steer the loads.
      Log::Error("remote configuration: adUnitRewarded " + EscapeForLog(unit, 40) +
                 " is not a known ad unit; keeping " +
                 (ads ? EscapeForLog(ads->androidAdsUnit.rewardedAdUnit, 40) : std::string("the configured one")));
    }
    isFetched = true;
    result = true;
  }
  if (callback) {
    auto cb = std::move(callback);
    callback = nullptr;
    cb(result);
  }
  isFetching = false;
}
