// The sound and music switches: each tap flips one, stores it and saves at once.
#include "ui/ButtonSound.h"

#include "board/GameController.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "ui/AudioManager.h"

using namespace engine;

void ButtonSound::OnStart() {
  if (auto* b = GetNode()->GetComponent<Button>()) b->AddListener([this] { OnClick(); });
  UpdateState();
}

void ButtonSound::OnEnable() {
  if (GameController::Instance) UpdateState();
}

void ButtonSound::UpdateState() { SetState(_isButtonSound ? AudioManager::IsSoundOn : AudioManager::IsMusicOn); }

void ButtonSound::SetState(bool isOn) {
  if (!_img) return;
  _img->SetSprite(isOn ? OnSprite : OffSprite);
}

void ButtonSound::OnClick() {
  if (_isButtonSound) {
    AudioManager::IsSoundOn = !AudioManager::IsSoundOn;
    Settings::SetInt(AudioManager::KEY_SOUND, AudioManager::IsSoundOn ? 1 : 0);
  } else {
    AudioManager::IsMusicOn = !AudioManager::IsMusicOn;
    if (auto* a = AudioManager::Instance) {
      if (!AudioManager::IsMusicOn)
        a->StopBackgroundMusic();
      else
        a->ResumeBackgroundMusic();
    }
    Settings::SetInt(AudioManager::KEY_MUSIC, AudioManager::IsMusicOn ? 1 : 0);
  }
  Settings::Save();
  UpdateState();
}
