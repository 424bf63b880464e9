// An on/off switch on a pill button: "ON" in green or "OFF" in grey, flipped by each tap.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
class TextLabel;
}  // namespace engine

class ButtonSwitch : public engine::Component {
 public:
  bool (*get)() = nullptr;
  void (*set)(bool) = nullptr;
  engine::SpriteRenderer* face = nullptr;
  engine::TextLabel* state = nullptr;
  engine::Color onColor = engine::Color::FromHex("#2FC25BFF");
  engine::Color offColor = engine::Color::FromHex("#6B7099FF");

  void OnStart() override;
  void OnEnable() override;
  void OnClick();
  void UpdateState();
};
