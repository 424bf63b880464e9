// The pause popup: continue, restart (after a question), home, and the rotator button with
// its count.
#pragma once
#include "ui/LayerBase.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

class PopupPause : public LayerBase {
 public:
  using ComponentBase = LayerBase;  // found by GetComponent<LayerBase> too
  engine::Button* btRotate = nullptr;
  engine::TextLabel* txRotate = nullptr;

  void Show() override;
  void SetNumberRotate();
  void ButtonMenuClick();
  void ButtonContinueClick();
  void ButtonReplayClick();
  void ClickBtRotate();
  void Close();
};
