// What the game needs from a rewarded video ad service. The local house video implements it;
// a real service's adapter would too, without the game changing. Events may arrive on any
// thread: the ad controller hands them to the main thread before it acts on them.
#pragma once
#include <functional>
#include <string>

// A default request: no targeting, no extras.
struct AdRequest {};

struct AdReward {
  std::string type;
  double amount = 0;
};

class RewardedVideoService {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const AdReward&)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
  };
  virtual ~RewardedVideoService() = default;

  virtual void Subscribe(Events events) = 0;
  // Each load ends in exactly one loaded or one failedToLoad event.
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Every shown ad ends in exactly one closed event; rewarded, if any, comes before it.
  virtual void Show() = 0;
  // True when `adUnitId` names a unit this service can serve (remote values are checked here).
  virtual bool KnowsUnit(const std::string& adUnitId) const = 0;
  // Once a frame on the main thread; a service with threads of its own needs nothing here.
  virtual void Poll() {}
  // The game stopped waiting for the showing (no close came): take it off the screen.
  virtual void Abandon() {}
};
