// The base of the screen layers and of the pause and game-over popups: Show and Hide.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class LayerBase : public engine::Component {
 public:
  engine::Animator* _ani = nullptr;
  // Popups open with a short scale-and-fade when they have no "Show" state of their own.
  bool popIn = false;

  void OnCreate() override;
  virtual void Show();
  virtual void Hide();
  bool IsVisible() const;
};
