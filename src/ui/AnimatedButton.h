// Press feedback for a button: the node shrinks toward 0.9 while pressed and grows back to 1
// when released. Added to a node that already has an engine::Button; nothing else to wire.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Shared.h"

namespace engine {
class Node;
}

class AnimatedButton : public engine::Component {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kSpeed = 10.0f;  // scale units per second, measured as a 3-D distance

  bool isDecrease = false;   // shrinking toward the pressed size
  bool isNormalize = false;  // growing back to normal size
  engine::Node* rectTransform = nullptr;  // the button's node; null (no Button) = inert

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDestroy() override;
  bool IsAnimating() const override;  // until the scale has reached its target

  void Press();
  void Release();

 private:
  void Hook();
  // Shared with the Button's listeners, so a listener outliving this component does nothing.
  engine::Shared<bool> alive_ = engine::MakeShared<bool>(true);
};
