// The adapters the game talks to for its outside services, installed by the app at start
// (apps/common picks the local ones). The game's classes reach the services only here.
#pragma once
#include <memory>

class RewardedVideoService;
class RemoteConfigService;
class AnalyticsService;
class PushService;

class ServiceHub {
 public:
  static RewardedVideoService* RewardedVideo();
  static RemoteConfigService* RemoteConfig();
  static AnalyticsService* Analytics();
  static PushService* Push();

  static void SetRewardedVideo(std::unique_ptr<RewardedVideoService> service);
  static void SetRemoteConfig(std::unique_ptr<RemoteConfigService> service);
  static void SetAnalytics(std::unique_ptr<AnalyticsService> service);
  static void SetPush(std::unique_ptr<PushService> service);

  // A new run of the app (each harness is one): the per-process state of the services
  // (the one remote fetch, the tracker, pending events, a fixed clock) starts over.
  static void BeginRun();
};
