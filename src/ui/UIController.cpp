// The screen root: the layers, the back key, the header's slide-in and the fireworks.
#include "ui/UIController.h"

#include <algorithm>

#include "board/Accessibility.h"
#include "board/GameController.h"
#include "services/AdmobController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "ui/LGame.h"
#include "ui/LHome.h"
#include "ui/PopupHighscore.h"
#include "ui/PopupController.h"
#include "ui/ReplayPlayer.h"
#include "ui/UiKit.h"

using namespace engine;

// --- UIController ---------------------------------------------------------------------------

void UIController::OnCreate() {
  Instance = this;
  // events_ is a member, so this pointer is good only as long as this object; OnDestroy takes it
  // back.
  GameEvents::Instance = &events_;
  // Looks Instance up at each call instead of capturing this, so it answers false once the root is
  // gone.
  GameController::IsInputCovered = [] { return Instance && Instance->IsCoveringBoard(); };
}

void UIController::OnDestroy() {
  // Only the current root unregisters, so an older one destroyed after its successor was created
  // leaves the successor's hooks in place.
  if (Instance == this) {
    Instance = nullptr;
    if (GameEvents::Instance == &events_) GameEvents::Instance = nullptr;
    GameController::IsInputCovered = nullptr;
  }
}

void UIController::OnStart() {
  if (HomePage) HomePage->Show();
  if (objFirework) objFirework->SetActive(false);
  if (objNewBest) objNewBest->SetActive(false);
}

bool UIController::IsCoveringBoard() const {
  if (HomePage && HomePage->IsVisible()) return true;
  if (Popup && Popup->IsVisible()) return true;
  // The high-score popup is a node of its own outside the popup layer, so Popup's visibility does
  // not cover it.
  if (Highscore && Highscore->IsVisible()) return true;
  return false;
}

void UIController::OnFrame() {
  if (Input::BackReleased()) Back();
}

// The first case that applies takes the key: a tutorial, a shown video and an open rating prompt
// swallow it, and a watched replay is left.
void UIController::Back() {
  auto* gc = GameController::Instance;
  if (GameController::isTutorial) return;
  if (ReplayPlayer::Instance && ReplayPlayer::Instance->Watching()) return ReplayPlayer::Instance->Leave();
  // The video on screen is modal: it is left only by its own close button.
  if (AdmobController::Instance && AdmobController::Instance->IsShowing()) return;
  if (Popup && Popup->popupRate && Popup->popupRate->ActiveInHierarchy()) return;
  bool gameVisible = GamePage && GamePage->IsVisible();
  bool popupVisible = Popup && Popup->IsVisible();
  // A popup is served before the home page, so back over the home screen first goes to the popup,
  // and only the bare home screen asks about leaving.
  if (!gameVisible || popupVisible) {
    if (popupVisible)
      Popup->Back();
    else if (HomePage && HomePage->IsVisible() && Popup)
      Popup->ConfirmExitGame();
    // Without this return, a key that closes a popup over a running game would go on to open the
    // pause popup.
    return;
  }
  if (gc && gc->IsPlaying && Popup) Popup->ShowPausePopup();
}

void UIController::ShowFirework(float lifeTime) {
  if (!objFirework) return;
  objFirework->SetActive(true);
  Accessibility::ShowEffect(objFirework);
  std::vector<ParticleEmitter*> emitters;
  // The bursts are children of the firework node, so the emitters are gathered from the whole
  // subtree.
  objFirework->GetComponentsInChildren<ParticleEmitter>(emitters);
  for (auto* em : emitters) em->Play();
  Node* fx = objFirework;
  Extensions::StartDelayAction(this, lifeTime, [fx] { fx->SetActive(false); });
}

void UIController::ShowRibbon(const std::string& text, float seconds) {
  ShowFirework(seconds);
  Node* ribbon = objNewBest;
  if (!ribbon) return;
  if (txtRibbon) txtRibbon->text = text;
  // Stops the fade of an earlier ribbon, which would otherwise hide this one early; the opacity is
  // then reset because a finished fade leaves it at 0.
  tween::Kill(ribbon);
  ribbon->SetActive(true);
  ribbon->opacity = 1;
  ribbon->localScale = Vec3(0.4f, 0.4f, 1);
  tween::Scale(ribbon, 1.0f, 0.4f).SetEase(Ease::OutBack);
  // With 2.5 seconds the fade starts at 1.4 and the ribbon is gone at 1.9, before the fireworks
  // end. Pass at least 1.5, so that the 0.4 pop-in finishes first.
  tween::Opacity(ribbon, 0.0f, 0.5f).SetDelay(seconds - 1.1f).OnComplete([ribbon] {
    ribbon->SetActive(false);
  });
}

void UIController::PlayAnimationHeaderAndFooter() {
  // The rest positions are taken once: a slide-in started during another ends at the same place.
  if (!restTaken_) {
    // Set even when the header or footer is null, so both must be assigned before the first call;
    // a later one would never have its rest position read.
    restTaken_ = true;
    if (objHeader) headerRest_ = objHeader->localPosition;
    if (objFooter) footerRest_ = objFooter->localPosition;
  }
  auto slide = [](Node* n, Vec3 rest, float dy) {
    if (!n) return;
    // An unfinished slide is dropped before the node is moved back to its starting offset, so two
    // moves never pull on it at once.
    tween::Kill(n);
    n->localPosition = rest + Vec3(0, dy, 0);
    tween::MoveLocal(n, rest, Accessibility::Motion(0.5f));
  };
  slide(objHeader, headerRest_, 5);
  slide(objFooter, footerRest_, -5);
}

// Clears the whole settings store, not just this screen's values, and saves at once.
void UIController::RemoveAllPlayerPref() {
  Settings::DeleteAll();
  Settings::Save();
}
