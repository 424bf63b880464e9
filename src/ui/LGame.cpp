// The in-game screen: score count-up, the once-a-game celebration of a passed best score,
// and the pause and home buttons.
#include "ui/LGame.h"

#include <cstdlib>
#include <string>

#include "board/Accessibility.h"
#include "board/GameAnnouncer.h"
#include "board/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"
#include "ui/PopupController.h"
#include "ui/UIController.h"

using namespace engine;

// Hooked when the screen is first shown, before the game it shows sets its score: a restored
// score then reaches the handler (and uses up its "loaded from save" flag) itself.
void LGame::OnCreate() {
  LayerBase::OnCreate();
  if (TxtScore) TxtScore->text = std::to_string(GameController::Score());
  if (TxtBestScore) TxtBestScore->text = std::to_string(GameController::BestScore());
  GameController::OnBestScoreChanged = [this] { OnBestScoreChanged(); };
  GameController::OnScoreChanged = [this] { OnScoreChanged(); };
  hooked_ = this;
}

void LGame::OnDestroy() {
  TweenManager::Kill(_scoreTween);
  // A reloaded scene must never call into this destroyed screen, nor lose the new one's hooks.
  if (hooked_ != this) return;
  hooked_ = nullptr;
  GameController::OnBestScoreChanged = nullptr;
  GameController::OnScoreChanged = nullptr;
}

void LGame::OnBestScoreChanged() {
  if (TxtBestScore) TxtBestScore->text = std::to_string(GameController::BestScore());
}

void LGame::OnScoreChanged() {
  auto* gc = GameController::Instance;
  if (TxtScore) {
    TweenManager::Kill(_scoreTween);
    float from = static_cast<float>(std::atoi(TxtScore->text.c_str()));
    float to = static_cast<float>(GameController::Score());
    TextLabel* label = TxtScore;
    _scoreTween = tween::Float(
                      from, to, Accessibility::Motion(0.3f),
                      [label](float v) { label->text = std::to_string(int(v)); }, label)
                      .SetEase(Ease::Linear)
                      .Id();
  }
  if (!gc) return;
  int best = GameController::BestScore();
  if (!GameController::isTutorial && best > 0 && !gc->isScoreLoadedFromSave && !gc->isPassedBestScore &&
      GameController::Score() > best) {
    gc->isPassedBestScore = true;
    GameAnnouncer::NewBest(GameController::Score());
    if (auto* a = AudioManager::Instance) a->PlaySoundEffect(a->NewHighScore);
    if (auto* ui = UIController::Instance) ui->ShowRibbon("NEW BEST!", 3);
  }
  gc->isScoreLoadedFromSave = false;
}

void LGame::ButtonPauseClick() {
  if (GameController::isTutorial) return;
  if (auto* a = AudioManager::Instance) a->PlaySoundClick();
  auto* gc = GameController::Instance;
  auto* ui = UIController::Instance;
  if (gc && gc->IsPlaying && ui && ui->Popup) ui->Popup->ShowPausePopup();
}

void LGame::ButtonHomeClick() {
  if (auto* a = AudioManager::Instance) a->PlaySoundClick();
  auto* gc = GameController::Instance;
  if (!gc || !gc->IsPlaying) return;
  gc->SaveGame();
  Scene::Load("GameScene");
}
