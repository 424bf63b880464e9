// The in-game screen: the counting score, the best score, and the pause and home buttons.
#pragma once
#include <cstdint>

#include "ui/LayerBase.h"

namespace engine {
class TextLabel;
}

class LGame : public LayerBase {
 public:
  using ComponentBase = LayerBase;  // found by GetComponent<LayerBase> too
  engine::TextLabel* TxtScore = nullptr;
  engine::TextLabel* TxtBestScore = nullptr;
  std::uint64_t _scoreTween = 0;

  void ButtonPauseClick();
  void ButtonHomeClick();
  void OnScoreChanged();
  void OnBestScoreChanged();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline LGame* hooked_ = nullptr;  // the screen the controller's handlers call
};
