// Rewarded video: the load chain with its retry bound, showing with time frozen, one answer
// per request, a watchdog for a close that never comes, and callers of an older scene dropped.
#include "services/AdmobController.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "services/FirebaseRemote.h"
#include "services/LastingInstance.h"
#include "services/LogText.h"
#include "services/MainThreadQueue.h"
#include "services/RewardedVideoService.h"
#include "services/ServiceHub.h"
#include "services/ServiceNotice.h"

using engine::Log;

void AdmobController::OnCreate() {
  // A later scene load made a copy: the first instance keeps its state and its ad.
  if (Instance && Instance != this) ++Instance->sceneLoads_;
  duplicate_ = !KeepFirstInstance(this, Instance);
  if (duplicate_) return;
  rewardBasedVideo = ServiceHub::RewardedVideo();
  if (!rewardBasedVideo) {
    Log::Error("rewarded video: no ad service installed");
    return;
  }
  // Every event is handed to the main thread first; the handlers run from OnFrame.
  RewardedVideoService::Events ev;
  ev.loaded = [] { MainThreadQueue::Post([] { if (Instance) Instance->HandleRewardBasedVideoLoaded(); }); };
  ev.failedToLoad = [](const std::string& message) {
    MainThreadQueue::Post([message] { if (Instance) Instance->HandleRewardBasedVideoFailedToLoad(message); });
  };
  ev.opening = [] { MainThreadQueue::Post([] { if (Instance) Instance->HandleRewardBasedVideoOpened(); }); };
  ev.started = [] { MainThreadQueue::Post([] { if (Instance) Instance->HandleRewardBasedVideoStarted(); }); };
  ev.rewarded = [](const AdReward&) {
    MainThreadQueue::Post([] { if (Instance) Instance->HandleRewardBasedVideoRewarded(); });
  };
  ev.closed = [] { MainThreadQueue::Post([] { if (Instance) Instance->HandleRewardBasedVideoClosed(); }); };
  ev.leftApplication = [] {
    MainThreadQueue::Post([] { if (Instance) Instance->HandleRewardBasedVideoLeftApplication(); });
  };
  rewardBasedVideo->Subscribe(std::move(ev));
}

void AdmobController::OnStart() {
  if (!duplicate_) Preload();
}

void AdmobController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdmobController::Preload() {
  if (useRewarded) RequestRewardBasedVideo();
}

void AdmobController::OnFrame() {
  if (duplicate_) return;
  if (rewardBasedVideo) rewardBasedVideo->Poll();
  MainThreadQueue::Drain();
  if (showing_ && engine::Time::realtimeSinceStartup - showStartedAt_ >= watchdogSeconds) {
    Log::Error("rewarded video: no close after " + std::to_string(int(watchdogSeconds)) + " s; ended as Skipped");
    if (rewardBasedVideo) rewardBasedVideo->Abandon();
    isAdRewarded = false;
    EndShowing(false);
  }
}

void AdmobController::RequestRewardBasedVideo() {
  if (isRewardedAdLoading || tryLoadVideoCount > retryLoad) return;
  if (!rewardBasedVideo) return;
  Log::Info("RequestRewardBasedVideo");
  isRewardedAdsLoaded = false;
  isRewardedAdLoading = true;
  // Read afresh each time: a remote value applies from the next request on.
  rewardBasedVideo->LoadAd(AdRequest{}, androidAdsUnit.rewardedAdUnit);
}

void AdmobController::ShowRewardedVideoAd(std::function<void(ShowResult)> callback) {
  if (showing_) {
    // One video at a time: the second caller is answered and nothing else changes.
    Log::Info("ShowRewardedVideoAd: a video is on screen already");
    if (callback) callback(ShowResult::Failed);
    return;
  }
  isAdRewarded = false;
  tryLoadVideoCount = 0;
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    engine::Time::Freeze(engine::FreezeReason::Video);
    rewardedAdsCallback = std::move(callback);
    callbackSceneLoad_ = sceneLoads_;
    showing_ = true;
    showStartedAt_ = engine::Time::realtimeSinceStartup;
    rewardBasedVideo->Show();
    return;
  }
  ServiceNotice::Show("Ads is loading...");
  RequestRewardBasedVideo();
  if (callback) callback(ShowResult::Failed);
}

void AdmobController::HandleRewardBasedVideoLoaded() {
  tryLoadVideoCount = 0;
  isRewardedAdsLoaded = true;
  isRewardedAdLoading = false;
}

void AdmobController::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Log::Error("Load Reward Ads Failed: " + EscapeForLog(message));
  isRewardedAdsLoaded = false;
  isRewardedAdLoading = false;
  tryLoadVideoCount += 1;
  RequestRewardBasedVideo();
}

void AdmobController::HandleRewardBasedVideoOpened() {}
void AdmobController::HandleRewardBasedVideoStarted() {}
void AdmobController::HandleRewardBasedVideoLeftApplication() {}

void AdmobController::HandleRewardBasedVideoRewarded() {
  if (showing_) isAdRewarded = true;
}

void AdmobController::HandleRewardBasedVideoClosed() {
  // A close after the watchdog gave up (or with nothing shown) has no one left to answer.
  if (!showing_) return;
  EndShowing(isAdRewarded);
}

void AdmobController::EndShowing(bool rewarded) {
  showing_ = false;
  isAdRewarded = rewarded;
  engine::Time::Thaw(engine::FreezeReason::Video);
  RewardedAdCallback();
}

void AdmobController::RewardedAdCallback() {
  if (rewardedAdsCallback) {
    auto callback = std::move(rewardedAdsCallback);
    rewardedAdsCallback = nullptr;
    ShowResult result = isAdRewarded ? ShowResult::Finished : ShowResult::Skipped;
    if (callbackSceneLoad_ != sceneLoads_)
      // The caller belonged to a scene that has been reloaded since: its objects are gone.
      Log::Info(std::string("rewarded video ") + ShowResultName(result) + " dropped: the scene was reloaded");
    else {
      Log::Info(std::string("rewarded video answered ") + ShowResultName(result));
      callback(result);
    }
  }
  isAdRewarded = false;
  isRewardedAdsLoaded = false;
  isRewardedAdLoading = false;
  RequestRewardBasedVideo();
}

bool AdmobController::IsAnimating() const {
  if (duplicate_) return false;
  return showing_ || isRewardedAdLoading || FirebaseRemote::isFetching || MainThreadQueue::Pending() > 0;
}

const char* AdmobController::StateName() const {
  if (showing_) return "Showing";
  if (isRewardedAdsLoaded) return "Ready";
  if (isRewardedAdLoading) return "Loading";
  return "Empty";
}

bool AdmobController::KnowsUnit(const std::string& adUnitId) const {
  return rewardBasedVideo && rewardBasedVideo->KnowsUnit(adUnitId);
}
