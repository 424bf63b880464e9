// The on/off switch of the sound or the music, on a button; with `switchKey` set, of any
// other stored switch of StoredKeys (1 on, 0 off, the key's default while unset). With one
// sprite for both states, off shows it faded.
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
  std::string switchKey;  // the name of a stored int key

  void OnStart() override;
  void OnEnable() override;
  void OnClick();
  void UpdateState();
  void SetState(bool isOn);
};
