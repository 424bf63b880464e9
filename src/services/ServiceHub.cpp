// The installed service adapters and the start of a run.
#include "services/ServiceHub.h"

#include "services/AnalyticsService.h"
#include "services/FirebaseRemote.h"
#include "services/FirebaseTrackingController.h"
#include "services/GameClock.h"
#include "services/MainThreadQueue.h"
#include "services/PushService.h"
#include "services/RemoteConfigService.h"
#include "services/RewardedVideoService.h"
#include "services/ServiceNotice.h"

namespace {
struct Adapters {
  std::unique_ptr<RewardedVideoService> video;
  std::unique_ptr<RemoteConfigService> remote;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<PushService> push;
};
// Built on first use, so an adapter can be installed whatever the order in which other statics are
// set up.
Adapters& A() {
  static Adapters a;
  return a;
}
}  // namespace

// Null until an adapter is installed, so callers check it. The hub keeps ownership and the pointer
// is only lent.
RewardedVideoService* ServiceHub::RewardedVideo() { return A().video.get(); }
RemoteConfigService* ServiceHub::RemoteConfig() { return A().remote.get(); }
AnalyticsService* ServiceHub::Analytics() { return A().analytics.get(); }
PushService* ServiceHub::Push() { return A().push.get(); }

// Installing a second adapter destroys the first, and pointers handed out earlier then dangle;
// passing null uninstalls it.
void ServiceHub::SetRewardedVideo(std::unique_ptr<RewardedVideoService> s) { A().video = std::move(s); }
void ServiceHub::SetRemoteConfig(std::unique_ptr<RemoteConfigService> s) { A().remote = std::move(s); }
void ServiceHub::SetAnalytics(std::unique_ptr<AnalyticsService> s) { A().analytics = std::move(s); }
void ServiceHub::SetPush(std::unique_ptr<PushService> s) { A().push = std::move(s); }

// Installed adapters stay; only the state around them starts over. A test that wants a fixed clock
// sets it after this call, since UseSystem drops an earlier one.
void ServiceHub::BeginRun() {
  MainThreadQueue::Clear();
  FirebaseRemote::isFetched = false;
  FirebaseRemote::isFetching = false;
  FirebaseTrackingController::Reset();
  GameClock::UseSystem();
  ServiceNotice::Reset();
}
