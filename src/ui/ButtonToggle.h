// An on/off switch on a button for any stored switch: the button's icon shows the state and
// each tap flips it through the setter, which stores it.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

class ButtonToggle : public engine::Component {
 public:
  engine::SpriteRenderer* _img = nullptr;
  std::string OnSprite, OffSprite;
  std::function<bool()> isOn;
  std::function<void(bool)> setOn;

  void OnStart() override;
  void OnEnable() override;
  void OnClick();
  void UpdateState();
};
