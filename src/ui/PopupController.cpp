// The popup layer: opening and closing popups, the back key over them, the end-of-game
// decision, and leaving or restarting a game.
#include "ui/PopupController.h"

#include <algorithm>
#include <cctype>

#include "board/DataStatic.h"
#include "board/GameController.h"
#include "engine/core/Engine.h"
#include "engine/core/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "ui/AudioManager.h"
#include "ui/LGame.h"
#include "ui/LHome.h"
#include "ui/NotifyController.h"
#include "ui/PopupDailyGift.h"
#include "ui/PopupConfirm.h"
#include "ui/PopupGameOver.h"
#include "ui/PopupPause.h"
#include "ui/PopupSetting.h"
#include "ui/PopupShop.h"
#include "ui/PopupStats.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"
#include "services/StoredKeys.h"

using namespace engine;
using ui::Notify;

namespace {
bool Shown(Component* c) { return c && c->GetNode()->ActiveInHierarchy(); }
}  // namespace

int PopupController::countGameover() { return StoredKeys::CountGameover.Get(); }
void PopupController::setCountGameover(int value) { StoredKeys::CountGameover.Set(value); }

void PopupController::Open() { GetNode()->SetActive(true); }

void PopupController::Hide() {
  GetNode()->SetActive(false);
  open_.Clear();
  if (popupConfirm) popupConfirm->GetNode()->SetActive(false);
  if (popupPause) popupPause->GetNode()->SetActive(false);
  if (popupGameOver) popupGameOver->GetNode()->SetActive(false);
  if (popupShop) popupShop->SetActive(false);
  if (popupSetting) popupSetting->GetNode()->SetActive(false);
  if (popupDailyGift) popupDailyGift->SetActive(false);
  if (popupRate) popupRate->SetActive(false);
  if (popupStats) popupStats->SetActive(false);
}

void PopupController::ClosePopup(Node* popup) {
  popup->SetActive(false);
  // The rotators opened from pause are a way back into the game: the pause goes with them.
  Node* pause = popupPause ? popupPause->GetNode() : nullptr;
  if (popup == popupShop && pause && open_.Top() == pause) return Hide();
  if (open_.Empty()) Hide();
}

void ClosePopupOnLayer(Node* popup) {
  if (auto* p = ui::Popups())
    p->ClosePopup(popup);
  else
    popup->SetActive(false);
}

void PopupController::ShowPausePopup() {
  if (!popupPause) return;
  popupPause->Show();
  open_.Push(popupPause->GetNode(), [](Node* n) { n->GetComponent<PopupPause>()->Close(); });
  Open();
}

void PopupController::ShowSetting() {
  if (!popupSetting) return;
  popupSetting->GetNode()->SetActive(true);
  ui::PopIn(popupSetting->GetNode());
  open_.Push(popupSetting->GetNode(), [](Node* n) { n->GetComponent<PopupSetting>()->Close(); });
  Open();
}

void PopupController::ShowStats() {
  if (!popupStats) return;
  popupStats->SetActive(true);
  ui::PopIn(popupStats);
  open_.Push(popupStats, [](Node* n) { n->GetComponent<PopupStats>()->Close(); });
  Open();
}

void PopupController::ShowShop() {
  if (!popupShop) {
    Notify("Rotators are coming soon!");
    return;
  }
  popupShop->SetActive(true);
  open_.Push(popupShop, [](Node* n) { n->GetComponent<PopupShop>()->Close(); });
  Open();
}

void PopupController::ShowDailyGift() {
  if (auto* gc = GameController::Instance)
    if (gc->objLoading) gc->objLoading->SetActive(false);
  if (!popupDailyGift) {
    Notify("The daily gift is coming soon!");
    return;
  }
  popupDailyGift->SetActive(true);
  // Nothing granted, nothing stored; a claim under way (a doubled one waiting for its video)
  // keeps the popup.
  open_.Push(popupDailyGift, [](Node* n) {
    if (auto* gift = n->GetComponent<PopupDailyGift>(); !gift->IsClaiming()) gift->Close();
  });
  Open();
}

void PopupController::ShowRate() {
  if (!popupRate) {
    Log::Info("rating prompt asked for; it is not in this build yet");
    return;
  }
  popupRate->SetActive(true);
  open_.Push(popupRate, nullptr);  // answered by its own buttons only
  Open();
}

void PopupController::ShowConfirm(const std::string& title, const std::string& content,
                                  std::function<void()> yesCallback, std::function<void()> noCallback) {
  if (!popupConfirm) return;
  popupConfirm->Show(title, content, std::move(yesCallback), std::move(noCallback));
  // Back closes the question with neither answer.
  open_.Push(popupConfirm->GetNode(), [](Node* n) { n->GetComponent<PopupConfirm>()->Close(); });
  Open();
}

void PopupController::ConfirmExitGame() {
  ShowConfirm("Exit Game", "Are you sure want to exit a game?", [] {
    // A page cannot close its own tab: there the player is told how to leave instead.
    if (Engine::GetPlatform().CanQuit())
      Engine::RequestQuit();
    else
      Notify("Close this tab to leave the game.\nYour progress is kept.");
  }, nullptr);
}

void PopupController::DecideGameEnd() {
  if (decided_) return;
  decided_ = true;
  int score = GameController::Score();
  if (score >= 1000) setCountGameover(AddWithin(countGameover(), 1, 0, DataStatic::MAX_COUNT));
  if (score > GameController::BestScore()) {
    GameController::SetBestScore(score);
    if (auto* a = AudioManager::Instance) a->PlaySoundEffect(a->NewHighScore);
    const int count = StoredKeys::CountHighscore.Add(1);
    Settings::Save();
    if (count >= 2 && GameController::BestScore() >= 100 && StoredKeys::IsCompletedRate.Get() != 1 &&
        StoredKeys::IsShowedRateToday.Get() != 1) {
      rateDue_ = true;
    }
  }
  Settings::Save();
}

void PopupController::ShowGameoverPopup() {
  DecideGameEnd();
  decided_ = false;
  if (popupGameOver) {
    popupGameOver->Show();
    open_.Push(popupGameOver->GetNode(), nullptr);  // the result stays until a button leaves it
    Open();
  }
  if (rateDue_) {
    rateDue_ = false;
    // The result is seen first: the count-up ends at 1.3 s and the cup with "NEW BEST!" comes
    // at 1.5 s. A player who has left the popup by then is offered the prompt another time.
    if (auto* gc = GameController::Instance)
      Extensions::StartDelayAction(gc, kRateAfterResult, [this] {
        if (!popupGameOver || !popupGameOver->IsVisible()) return;
        StoredKeys::IsShowedRateToday.Set(1);
        Settings::Save();
        ShowRate();
      });
  }
}

void PopupController::CloseForGameEnd() {
  if (popupConfirm) popupConfirm->GetNode()->SetActive(false);
  if (popupPause) popupPause->GetNode()->SetActive(false);
  if (!Shown(popupGameOver)) Hide();
}

void PopupController::Back() {
  // The layer showing with no popup open on it asks whether to leave.
  if (!open_.Back()) ConfirmExitGame();
}

void PopupController::ButtonMenuClick() {
  if (auto* gc = GameController::Instance) gc->StopGame();
  Hide();
  auto* ui = UIController::Instance;
  if (ui && ui->GamePage) ui->GamePage->Hide();
  if (ui && ui->HomePage) ui->HomePage->Show();
  if (auto* a = AudioManager::Instance) a->PlayBackgroundMusic(a->MenuBackgroundSound);
}

void PopupController::ButtonContinueClick() { ContinueGame(); }

void PopupController::ContinueGame() { Hide(); }

void PopupController::ButtonReplayClick() { ReplayGame(); }

void PopupController::ReplayGame() {
  auto* gc = GameController::Instance;
  if (gc) gc->StopGame();
  if (gc) gc->ClearSaveGameData();
  Hide();
  if (gc) gc->StartGame(true);
}
