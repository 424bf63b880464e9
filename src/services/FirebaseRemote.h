// Remote configuration: one fetch per process of the rewarded ad unit, applied on the main
// thread from the next load on. One instance survives scene reloads.
#pragma once
#include <functional>

#include "engine/core/Component.h"

class FirebaseRemote : public engine::Component {
 public:
  static inline FirebaseRemote* Instance = nullptr;
  static inline bool isFetched = false;
  static inline bool isFetching = false;
  static constexpr const char* KEY_AD_UNIT_REWARDED = "adUnitRewarded";

  std::function<void(bool)> callback;

  void Fetch(std::function<void(bool)> callback);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void FetchComplete(bool completed, const std::string& exception);
  bool duplicate_ = false;
};
