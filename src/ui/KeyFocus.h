// Buttons by keys: while a screen or popup covers the board (or a video freezes the game),
// the arrow keys (or Tab) move a focus ring between the buttons a tap could reach and Enter
// or Space presses the focused one. The ring shows only once a key has been used.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class Node;
class SpriteRenderer;
}  // namespace engine

class KeyFocus : public engine::Component {
 public:
  engine::Button* Focused() const { return focused_; }

  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Button* Next(float dx, float dy, bool inOrder) const;

  engine::Button* focused_ = nullptr;
  engine::Node* ring_ = nullptr;
  engine::SpriteRenderer* ringSprite_ = nullptr;
};
