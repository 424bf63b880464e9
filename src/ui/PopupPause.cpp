// The pause, settings and confirmation popups.
#include <algorithm>
#include <cctype>
#include <string>

#include "board/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"
#include "ui/PopupController.h"
#include "ui/Popups.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"

using namespace engine;
using ui::Click;
using ui::Popups;


// --- pause -----------------------------------------------------------------------------------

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

// --- settings --------------------------------------------------------------------------------

void PopupSetting::OnCreate() {
  if (btClose) btClose->AddListener([this] { OnClickBtClose(); });
  if (btContinue) btContinue->AddListener([this] { OnClickBtContinue(); });
}

void PopupSetting::OnEnable() {
  if (txBestScore) txBestScore->text = std::to_string(GameController::BestScore());
  ui::CenterRow(bestRow, 0.2f);
}

void PopupSetting::OnClickBtClose() {
  Click();
  Close();
}

void PopupSetting::OnClickBtContinue() {
  Click();
  Close();
}

void PopupSetting::Close() {
  if (auto* p = Popups()) p->Hide();
  GetNode()->SetActive(false);
}

// --- confirmation ------------------------------------------------------------------------------

void PopupConfirm::OnCreate() {
  if (btYes) btYes->AddListener([this] { OnClickBtYes(); });
  if (btNo) btNo->AddListener([this] { OnClickBtNo(); });
}

void PopupConfirm::Show(const std::string& title, const std::string& content, std::function<void()> yes,
                        std::function<void()> no) {
  yesCallback = std::move(yes);
  noCallback = std::move(no);
  std::string upper = title;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (txTitle) txTitle->text = upper;
  if (txContent) {
    txContent->text = content;
    if (txContentWidth > 0) ui::Wrap(txContent, txContentWidth);
  }
  GetNode()->SetActive(true);
  ui::PopIn(GetNode());
}

void PopupConfirm::OnClickBtYes() {
  Click();
  if (auto action = yesCallback) action();
  Close();
}

void PopupConfirm::OnClickBtNo() {
  Click();
  if (auto action = noCallback) action();
  Close();
}

void PopupConfirm::Close() {
  GetNode()->SetActive(false);
  auto* p = Popups();
  // A question asked over pause or the statistics goes back to it.
  if (p && !(p->popupPause && p->popupPause->GetNode()->ActiveInHierarchy()) &&
      !(p->popupStats && p->popupStats->ActiveInHierarchy()))
    p->Hide();
}
