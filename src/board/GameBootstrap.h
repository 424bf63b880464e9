// Stands in for the home and in-game screens: starts a game shortly after the scene starts,
// keeps the score labels current, stores a new best at game over and restarts on a tap.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Node;
class TextLabel;
}

class GameBootstrap : public engine::Component {
 public:
  static inline GameBootstrap* Instance = nullptr;
  // False lets a test drive StartGame itself.
  static inline bool autoStart = true;

  engine::TextLabel* scoreLabel = nullptr;
  engine::TextLabel* bestLabel = nullptr;
  engine::Node* gameOverNotice = nullptr;
  float startDelay = 0.1f;
  float restartAfter = 3.6f;  // when the game-over popup would open

  bool GameOverShown() const;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  // After a game ends, the wait before the notice shows is timed here.
  bool IsAnimating() const override { return gameOverAt_ >= 0 && !restartReady_; }

 private:
  bool wasPlaying_ = false;
  double gameOverAt_ = -1;
  bool restartReady_ = false;
};
