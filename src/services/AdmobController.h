// The rewarded video controller: keeps one ad loaded ahead, shows it with game time frozen
// and answers each request exactly once. One instance survives scene reloads.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "services/ShowResult.h"

class RewardedVideoService;

struct AdmobUnit {
  std::string rewardedAdUnit;
};

class AdmobController : public engine::Component {
 public:
  static inline AdmobController* Instance = nullptr;

  // --- configuration (set with the scene) ---------------------------------------------
  bool useRewarded = true;
  int retryLoad = 2;
  AdmobUnit androidAdsUnit;
  AdmobUnit iosAdsUnit;  // kept for the other platform; nothing reads it
  // A showing whose close never comes is ended as Skipped after this much real time.
  float watchdogSeconds = 120;

  // --- state ---------------------------------------------------------------------------
  RewardedVideoService* rewardBasedVideo = nullptr;
  bool isRewardedAdsLoaded = false;
  bool isRewardedAdLoading = false;
  int tryLoadVideoCount = 0;
  std::function<void(ShowResult)> rewardedAdsCallback;
  bool isAdRewarded = false;

  void ShowRewardedVideoAd(std::function<void(ShowResult)> callback);
  void RequestRewardBasedVideo();
  void Preload();
  void RewardedAdCallback();

  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  bool IsShowing() const { return showing_; }
  // "Empty", "Loading", "Ready" or "Showing".
  const char* StateName() const;
  bool KnowsUnit(const std::string& adUnitId) const;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  // Frames keep coming while a load, a showing, a fetch or a handed-over event waits: they
  // are polled here, and an idle page would leave them waiting.
  bool IsAnimating() const override;

 private:
  void EndShowing(bool rewarded);
  bool duplicate_ = false;
  bool showing_ = false;
  double showStartedAt_ = 0;         // real seconds
  unsigned sceneLoads_ = 0;          // scene loads this instance has lived through
  unsigned callbackSceneLoad_ = 0;   // ... when the waiting caller asked
};
