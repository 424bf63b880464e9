// The high-score popup: trophy, fireworks inside the screen, confetti, OK.
#include "ui/PopupHighscore.h"

#include <string>

#include "board/Accessibility.h"
#include "board/GameController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"
#include "ui/CameraController.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
AudioManager* Audio() { return AudioManager::Instance; }

// The fireworks burst a few times and rest, so a screen left alone stops drawing.
constexpr int kFireworkBursts = 4;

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
