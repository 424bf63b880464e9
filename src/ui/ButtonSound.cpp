// The sound and music switches: each tap flips one, stores it and saves at once.
#include "ui/ButtonSound.h"

#include "board/GameController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"
#include "ui/AudioManager.h"

using namespace engine;

void ButtonSound::OnStart() {
  if (auto* b = GetNode()->GetComponent<Button>()) b->AddListener([this] { OnClick(); });
  UpdateState();
}

void ButtonSound::OnEnable() {
  if (GameController::Instance) UpdateState();
}

namespace {
// The stored switch a button names; a name the table lacks is a fault of the scene's data.
const StoredInt* SwitchOf(const std::string& name) {
  const StoredInt* key = StoredKeys::FindInt(name);
  if (!key) Log::Error("switch button: \"" + name + "\" is not a stored switch");
  return key;
}
}  // namespace

void ButtonSound::UpdateState() {
  if (!switchKey.empty()) {
    if (const StoredInt* key = SwitchOf(switchKey)) SetState(key->Get() != 0);
  } else {
    SetState(_isButtonSound ? AudioManager::IsSoundOn : AudioManager::IsMusicOn);
  }
}

void ButtonSound::SetState(bool isOn) {
  if (!_img) return;
  _img->SetSprite(isOn ? OnSprite : OffSprite);
  // One picture for both states: off is the same picture, faded.
  if (OnSprite == OffSprite) _img->color.a = isOn ? 1.0f : 0.35f;
}

void ButtonSound::OnClick() {
  if (!switchKey.empty()) {
    if (const StoredInt* key = SwitchOf(switchKey)) key->Set(key->Get() != 0 ? 0 : 1);
  } else if (_isButtonSound) {
    AudioManager::IsSoundOn = !AudioManager::IsSoundOn;
    StoredKeys::IsSoundOn.Set(AudioManager::IsSoundOn ? 1 : 0);
  } else {
    AudioManager::IsMusicOn = !AudioManager::IsMusicOn;
    if (auto* a = AudioManager::Instance) {
      if (!AudioManager::IsMusicOn)
        a->StopBackgroundMusic();
      else
        a->ResumeBackgroundMusic();
    }
    StoredKeys::IsMusicOn.Set(AudioManager::IsMusicOn ? 1 : 0);
  }
  Settings::Save();
  UpdateState();
}
