// The on/off switch of the sound or the music, on a button.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

class ButtonSound : public engine::Component {
 public:
  engine::SpriteRenderer* _img = nullptr;
  std::string OnSprite, OffSprite;
  bool _isButtonSound = true;

  void OnStart() override;
  void OnEnable() override;
  void OnClick();
  void UpdateState();
  void SetState(bool isOn);
};
