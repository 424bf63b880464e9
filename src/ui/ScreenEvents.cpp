// The board's events as the screens carry them out.
#include "ui/ScreenEvents.h"

#include "engine/core/Node.h"
#include "ui/AudioManager.h"
#include "ui/Haptics.h"
#include "ui/LHome.h"
#include "ui/PopupController.h"
#include "ui/PopupHighscore.h"
#include "ui/UIController.h"

namespace {
// Null while there is no screen root or its popup controller is not yet wired; the events below
// then do nothing.
PopupController* Popups() { return UIController::Instance ? UIController::Instance->Popup : nullptr; }
}  // namespace

// The haptics come before the audio check, so a placed piece or a lost game still buzzes when
// there is no audio manager.
void ScreenEvents::PlaySound(Sound sound) {
  // The moments a player feels as well as hears; the buzz does not follow the sound switch.
  if (sound == Sound::PutItem) Haptics::Drop();
  if (sound == Sound::Gameover) Haptics::GameOver();
  AudioManager* audio = AudioManager::Instance;
  if (!audio) return;
  switch (sound) {
    case Sound::StartLevel: audio->PlaySoundEffect(audio->StartLevel); break;
    case Sound::Gameover: audio->PlaySoundEffect(audio->Gameover); break;
    case Sound::Perfect: audio->PlaySoundEffect(audio->Perfect); break;
    case Sound::Excellent: audio->PlaySoundEffect(audio->Excellent); break;
    case Sound::Amazing: audio->PlaySoundEffect(audio->Amazing); break;
    case Sound::PutItem: audio->PlaySoundEffect(audio->PutItem); break;
    case Sound::BlockBack: audio->PlaySoundEffect(audio->blockBack); break;
    case Sound::Click: audio->PlaySoundClick(); break;
  }
}

// As in PlaySound, the buzz does not depend on the audio manager.
void ScreenEvents::PlayEatSound(int lines, int combo) {
  Haptics::Clear();
  if (AudioManager::Instance) AudioManager::Instance->PlayEatSound(lines, combo);
}

// The ribbon and the sound each check their own owner, so either one works without the other.
void ScreenEvents::TutorialDone() {
  if (UIController::Instance) UIController::Instance->ShowRibbon("WELL DONE!", 2.5f);
  if (auto* a = AudioManager::Instance) a->PlaySoundEffect(a->NewHighScore);
}

void ScreenEvents::PlayHeaderAndFooter() {
  if (UIController::Instance) UIController::Instance->PlayAnimationHeaderAndFooter();
}

void ScreenEvents::CloseForGameEnd() {
  if (PopupController* popups = Popups()) popups->CloseForGameEnd();
}

namespace {
PopupHighscore* Highscore() { return UIController::Instance ? UIController::Instance->Highscore : nullptr; }
}  // namespace

// Ask this before OpenHighscore, which has no other way to tell the caller that nothing opened.
bool ScreenEvents::HasHighscorePopup() const { return Highscore() != nullptr; }

// `then` is handed over to the popup. Without a popup it is dropped uncalled, so whatever the
// caller put in it does not happen.
void ScreenEvents::OpenHighscore(std::function<void()> then) {
  if (PopupHighscore* high = Highscore()) high->Open(std::move(then));
}

void ScreenEvents::DecideGameEnd() {
  if (PopupController* popups = Popups()) popups->DecideGameEnd();
}

void ScreenEvents::ShowGameoverPopup() {
  if (PopupController* popups = Popups()) popups->ShowGameoverPopup();
}

// Switches the home page's whole node, so everything under it goes with it; unlike
// UIController::OnStart, it does not go through Show().
void ScreenEvents::SetHomeVisible(bool visible) {
  if (UIController::Instance && UIController::Instance->HomePage)
    UIController::Instance->HomePage->GetNode()->SetActive(visible);
}

// Starts play through the home page's own Play().
void ScreenEvents::PlayFromHome() {
  if (UIController::Instance && UIController::Instance->HomePage) UIController::Instance->HomePage->Play();
}
