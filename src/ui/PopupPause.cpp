// The pause popup.
#include "ui/PopupPause.h"

#include <string>

#include "board/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"
#include "ui/PopupController.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"

using namespace engine;
using ui::Click;
using ui::Popups;

// Sets the rotator button from the game's state at each opening and turns the other buttons into
// calls on PopupController. A controller with rotation disabled hides the button; otherwise it is
// shown and SetNumberRotate fills its badge. Without a popup layer the handlers only click.
void PopupPause::Show() {
  popIn = true;
  LayerBase::Show();
  auto* gc = GameController::Instance;
  if (!btRotate) return;
  if (gc && !gc->isEnableRotate) {
    btRotate->GetNode()->SetActive(false);
    return;
  }
  btRotate->GetNode()->SetActive(true);
  SetNumberRotate();
}

void PopupPause::SetNumberRotate() {
  if (!txRotate) return;
  Node* badge = txRotate->GetNode()->Parent();
  int n = GameController::NumRotate();
  // At zero the badge is hidden and the text keeps its old number; the next positive count
  // rewrites it before the badge returns.
  if (n > 0) {
    txRotate->text = std::to_string(n);
    if (badge) badge->SetActive(true);
  } else if (badge) {
    badge->SetActive(false);
  }
}

void PopupPause::ButtonMenuClick() {
  Click();
  if (auto* p = Popups()) p->ButtonMenuClick();
}

void PopupPause::ButtonContinueClick() {
  Click();
  if (auto* p = Popups()) p->Hide();
}

void PopupPause::ButtonReplayClick() {
  Click();
  if (auto* p = Popups())
    p->ShowConfirm("Restart", "Are you sure you want to restart a game?", [] {
      // Looked up again because this runs later, when the question is answered.
      if (auto* q = Popups()) q->ReplayGame();
    }, nullptr);
}

void PopupPause::ClickBtRotate() {
  Click();
  if (auto* p = Popups()) p->ShowShop();
}

void PopupPause::Close() {
  if (auto* p = Popups()) p->Hide();
  GetNode()->SetActive(false);
}
