// The game-over popup (score count-up, best score, cup, Replay, Home, Rate, Rotators) and
// the high-score popup (trophy, fireworks inside the screen, confetti, OK).
#include <string>
#include <vector>

#include "board/Accessibility.h"
#include "board/GameController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "ui/AudioManager.h"
#include "ui/CameraController.h"
#include "ui/PopupController.h"
#include "ui/Popups.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"
#include "services/StoredKeys.h"

using namespace engine;
using ui::Popups;

namespace {
AudioManager* Audio() { return AudioManager::Instance; }

// A celebration plays for a few seconds and then rests: a screen left alone must stop
// drawing, or a phone on the table keeps its GPU busy.
constexpr int kCupSwings = 3;
constexpr int kFireworkBursts = 4;

// Plays the cup's loop kCupSwings times and leaves it at the loop's first pose.
Routine RoutineCupSwings(Animator* cup, std::string state) {
  if (!cup->Play(state)) co_return;
  const auto it = cup->states.find(state);
  co_await WaitRealSeconds(kCupSwings * it->second->length);
  cup->Play(state);
  cup->Stop();
}
}  // namespace

// --- game over ---------------------------------------------------------------------------------

void PopupGameOver::OnCreate() {
  LayerBase::OnCreate();
  popIn = true;
  if (btReplay) btReplay->AddListener([this] { OnClickBtReplay(); });
  if (btHome) btHome->AddListener([this] { OnClickBtHome(); });
  if (btRate) btRate->AddListener([this] { OnClickBtRate(); });
  if (btRotate) btRotate->AddListener([this] { OnClickBtRotate(); });
}

void PopupGameOver::OnEnable() {
  auto* gc = GameController::Instance;
  if (TxtBestScore) TxtBestScore->text = std::to_string(GameController::BestScore());
  ui::CenterRow(bestRow, 0.2f);
  if (TxtScore) TxtScore->text = "0";
  int score = GameController::Score();
  if (objLabelNew) objLabelNew->SetActive(false);
  if (cupAnimation) cupAnimation->Stop();
  // Run by the game controller, so hiding the popup does not cancel the count-up.
  if (gc) {
    Extensions::StartDelayAction(gc, 0.3f, [this, score] {
      if (score > 5 && Audio()) Audio()->PlaySoundEffect(Audio()->countScore);
      TextLabel* label = TxtScore;
      TweenManager::Kill(_scoreTween);
      _scoreTween = tween::Float(0, float(score), 1.0f, [label](float v) {
                      if (label) label->text = std::to_string(int(v));
                    }, label)
                        .SetEase(Ease::Linear)
                        .SetRealTime()
                        .Id();
      if (auto* g = GameController::Instance)
        Extensions::StartDelayAction(g, 1.2f, [this] {
          auto* g2 = GameController::Instance;
          bool passed = g2 && g2->isPassedBestScore;
          if (passed && objLabelNew) objLabelNew->SetActive(true);
          if (cupAnimation && passed)
            GetNode()->StartRoutine(RoutineCupSwings(cupAnimation, "cup_loop"));
          else if (cupAnimation)
            cupAnimation->Play("cup_once");
          if (Audio()) Audio()->PlaySoundEffect(Audio()->ShakeCup);
        });
    });
  }
  if (btRotate) {
    if (gc && !gc->isEnableRotate) {
      btRotate->GetNode()->SetActive(false);
    } else {
      btRotate->GetNode()->SetActive(true);
      int n = GameController::NumRotate();
      if (txNumberRotate) {
        txNumberRotate->text = std::to_string(n);
        if (Node* badge = txNumberRotate->GetNode()->Parent()) badge->SetActive(n > 0);
      }
    }
  }
  CheckButtonRate();
}

void PopupGameOver::OnDisable() {
  if (TweenManager::IsPlaying(_scoreTween)) TweenManager::Kill(_scoreTween);
}

void PopupGameOver::Close() {
  if (auto* p = Popups()) p->Hide();
  GetNode()->SetActive(false);
}

void PopupGameOver::CheckButtonRate() {
  if (btRate) btRate->GetNode()->SetActive(StoredKeys::IsCompletedRate.Get() != 1);
  Node* row[] = {btHome ? btHome->GetNode() : nullptr, btRate ? btRate->GetNode() : nullptr,
                 btRotate ? btRotate->GetNode() : nullptr};
  ui::SpreadRow(row, 3, btRate && btRate->GetNode()->ActiveSelf() ? 1.5f : 1.9f);
}

void PopupGameOver::OnClickBtReplay() {
  if (Audio()) Audio()->PlaySoundClick();
  if (auto* p = Popups()) p->ReplayGame();
  Close();
  if (StoredKeys::CountGameOver.Get() > 0 && StoredKeys::PushEventReplay.Get() == 0) {
    StoredKeys::PushEventReplay.Set(1);
    Settings::Save();
  }
}

void PopupGameOver::OnClickBtHome() {
  if (auto* p = Popups()) p->ButtonMenuClick();
  Close();
}

void PopupGameOver::OnClickBtRate() {
  if (Audio()) Audio()->PlaySoundClick();
  if (auto* p = Popups()) p->ShowRate();
}

void PopupGameOver::OnClickBtRotate() {
  if (Audio()) Audio()->PlaySoundClick();
  if (auto* p = Popups()) p->ShowShop();
}

// --- high score -------------------------------------------------------------------------------

namespace {
Routine RoutineFireworks(ParticleEmitter* fx) {
  fx->GetNode()->SetActive(true);
  for (int burst = 0; burst < kFireworkBursts; ++burst) {
    auto* cam = CameraController::Instance();
    float lx = -3.6f, rx = 3.6f, ty = 6.4f, by = -6.4f;
    if (cam && cam->left && cam->right && cam->top && cam->bottom) {
      lx = cam->left->Position().x, rx = cam->right->Position().x;
      ty = cam->top->Position().y, by = cam->bottom->Position().y;
    }
    float x = Random::Range(lx + 1.5f, rx - 1.5f);
    float y = Random::Range(by + 3.0f, ty - 2.5f);
    fx->GetNode()->SetPosition(Vec3(x, y, 0));
    fx->Play();
    if (burst + 1 < kFireworkBursts) co_await WaitSeconds(1.5f);
  }
}
}  // namespace

bool PopupHighscore::IsVisible() const { return GetNode()->ActiveInHierarchy(); }

void PopupHighscore::OnCreate() {
  if (btOk) btOk->AddListener([this] { ClickBtOk(); });
}

void PopupHighscore::Open(std::function<void()> callback) {
  okCallback = std::move(callback);
  GetNode()->SetActive(true);
  ui::PopIn(GetNode());
}

void PopupHighscore::OnEnable() {
  if (txScore) txScore->text = std::to_string(GameController::Score());
  if (btOk) btOk->GetNode()->SetActive(false);
  if (spineCup) spineCup->GetNode()->SetActive(false);  // it rises 0.15 s after the popup
  if (fxPapers) fxPapers->Stop(true);
  if (fxPapers) Accessibility::ShowEffect(fxPapers->GetNode());
  if (fxFirework) Accessibility::ShowEffect(fxFirework->GetNode());
  if (fxFirework) {
    fxFirework->Stop(true);
    fxFirework->GetNode()->SetActive(false);
  }
  if (auto* gc = GameController::Instance)
    Extensions::StartDelayAction(gc, 0.15f, [this] {
      if (!IsVisible()) return;
      if (fxFirework) GetNode()->StartRoutine(RoutineFireworks(fxFirework));
      if (spineCup) {
        spineCup->GetNode()->SetActive(true);
        spineCup->Play(animCup);
      }
    });
  Extensions::StartDelayAction(this, 1.0f, [this] {
    if (fxPapers) fxPapers->Play();
    if (btOk) btOk->GetNode()->SetActive(true);
  });
}

void PopupHighscore::OnDisable() {
  // Hiding the node has stopped its routines and delayed actions already.
  if (spineCup) spineCup->GetNode()->SetActive(false);
}

void PopupHighscore::ClickBtOk() {
  if (Audio()) Audio()->PlaySoundClick();
  // One answer per popup: a second tap within the delay would end the game twice.
  if (btOk) btOk->GetNode()->SetActive(false);
  Extensions::StartDelayAction(this, 0.1f, [this] {
    auto callback = okCallback;
    GetNode()->SetActive(false);
    if (callback) callback();
  });
}
