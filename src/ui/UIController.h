// The screen root: knows the home, in-game and popup layers, reads the back key, slides the
// in-game header and footer in and shows the fireworks.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/ScreenEvents.h"

namespace engine {
class Node;
class TextLabel;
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
  engine::Node* objNewBest = nullptr;  // the ribbon of a best passed mid-game, and of the tutorial's end
  engine::TextLabel* txtRibbon = nullptr;
  engine::Node* objHeader = nullptr;
  engine::Node* objFooter = nullptr;

  void Back();
  void ShowFirework(float lifeTime);
  // A best passed during play ("NEW BEST!") or the tutorial done: the ribbon pops over the
  // board with fireworks around it.
  void ShowRibbon(const std::string& text, float seconds);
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
