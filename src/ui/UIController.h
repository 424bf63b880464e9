// The screen root: knows the home, in-game and popup layers, reads the back key, slides the
// in-game header and footer in and shows the fireworks.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/ScreenEvents.h"

namespace engine {
class Node;
}
class LHome;
class LGame;
class PopupController;
class PopupHighscore;

class UIController : public engine::Component {
 public:
  static inline UIController* Instance = nullptr;

  LHome* HomePage = nullptr;
  LGame* GamePage = nullptr;
  PopupController* Popup = nullptr;
  PopupHighscore* Highscore = nullptr;
  engine::Node* objFirework = nullptr;
  engine::Node* objHeader = nullptr;
  engine::Node* objFooter = nullptr;

  void Back();
  void ShowFirework(float lifeTime);
  void PlayAnimationHeaderAndFooter();
  void RemoveAllPlayerPref();
  // True while a screen or popup lies over the board, so the board takes no pointer input.
  bool IsCoveringBoard() const;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  ScreenEvents events_;
  bool restTaken_ = false;
  engine::Vec3 headerRest_, footerRest_;
};
