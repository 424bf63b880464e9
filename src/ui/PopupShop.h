// The rotator popup: the count held, and one more rotator for a rewarded view, within the
// day's limit of views, with a short cooldown after each earned rotator.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/ShowResult.h"
#include "ui/RotatorViewLimit.h"

namespace engine {
class Button;
class Node;
class TextLabel;
}

class PopupShop : public engine::Component {
 public:
  engine::Button* btClose = nullptr;
  engine::TextLabel* txCurRotator = nullptr;
  engine::Button* btWatchAds = nullptr;
  // The cooldown of the watch button, begun by each rotator earned here.
  float intervalWatchAds = 15;
  double lastTimeWatchAds = 0;
  engine::TextLabel* txTimeWatchAds = nullptr;
  engine::Node* canvasWatchAds = nullptr;
  float waitOneSec = 1;

  void OnClickBtWatchAds();
  void OnClickBtClose();
  void Close();
  void SetTextRotate();
  void ActiveButtonWatchAds(bool isOn);
  void CheckWatchAds();
  bool IsWatching() const { return watching_; }

  void OnCreate() override;
  void OnEnable() override;

 private:
  friend engine::Routine RoutineWatchAds(PopupShop* self);
  void OnResult(ShowResult result, RotatorViewLimit::Count atTap);
  bool watching_ = false;  // a view asked for and not answered yet: further taps wait
};
