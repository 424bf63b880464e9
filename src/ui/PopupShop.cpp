// The rotator popup's flow: the view limit, the rewarded video, and the grant saved with its
// view record in one step; the count and the badges follow at the end of the frame.
#include "ui/UiKit.h"
#include "ui/PopupShop.h"

#include <string>

#include "board/GameStats.h"
#include "board/GameController.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "services/AdmobController.h"
#include "ui/AudioManager.h"
#include "ui/LHome.h"
#include "ui/NotifyController.h"
#include "ui/PopupController.h"
#include "ui/PopupGameOver.h"
#include "ui/RotatorGrant.h"
#include "ui/UIController.h"

using namespace engine;
using ui::Click;
using ui::Notify;
using ui::Popups;


Routine RoutineWatchAds(PopupShop* self) {
  while (true) {
    // A hair of slack: whole seconds of waiting must end it, not leave "Available in 0s".
    double elapsed = Time::realtimeSinceStartup - self->lastTimeWatchAds;
    if (elapsed + 1e-6 >= self->intervalWatchAds) break;
    if (self->txTimeWatchAds)
      self->txTimeWatchAds->text = "Available in " + std::to_string(int(self->intervalWatchAds - elapsed)) + "s";
    // Real seconds: the cooldown runs on while a pause popup below holds game time still.
    co_await WaitRealSeconds(self->waitOneSec);
  }
  self->ActiveButtonWatchAds(true);
}

void PopupShop::OnCreate() {
  lastTimeWatchAds = -intervalWatchAds;
  if (btWatchAds) btWatchAds->AddListener([this] { OnClickBtWatchAds(); });
  if (btClose) btClose->AddListener([this] { OnClickBtClose(); });
}

void PopupShop::OnEnable() {
  SetTextRotate();
  // A cooldown begun before the popup was hidden goes on where it stands.
  CheckWatchAds();
}

void PopupShop::SetTextRotate() {
  if (txCurRotator) txCurRotator->text = std::to_string(GameController::NumRotate());
  if (auto* ui = UIController::Instance; ui && ui->HomePage) ui->HomePage->UpdateRotate();
}

void PopupShop::ActiveButtonWatchAds(bool isOn) {
  if (canvasWatchAds) canvasWatchAds->opacity = isOn ? 1.0f : 0.5f;
  if (btWatchAds) btWatchAds->interactable = isOn;
  if (txTimeWatchAds) txTimeWatchAds->GetNode()->SetActive(!isOn);
}

void PopupShop::CheckWatchAds() {
  double elapsed = Time::realtimeSinceStartup - lastTimeWatchAds + 1e-6;
  if (elapsed >= intervalWatchAds) {
    ActiveButtonWatchAds(true);
    return;
  }
  ActiveButtonWatchAds(false);
  StartRoutine(RoutineWatchAds(this));
}

void PopupShop::OnClickBtWatchAds() {
  if (watching_) return;
  Click();
  RotatorViewLimit::Count count = RotatorViewLimit::Today();
  if (RotatorViewLimit::Reached(count)) {
    Notify("No More Ads Available Today.\nPlease Come Back Tomorrow!");
    return;
  }
  auto* ads = AdmobController::Instance;
  if (!ads) {
    Notify("Ads is loading...");
    return;
  }
  watching_ = true;
  ads->ShowRewardedVideoAd([this, count](ShowResult result) { OnResult(result, count); });
}

void PopupShop::OnResult(ShowResult result, RotatorViewLimit::Count atTap) {
  watching_ = false;
  if (result != ShowResult::Finished) return;
  Notify("You have received 1 block rotator");
  RotatorGrant::Grant(1, [atTap] {
    RotatorViewLimit::WriteView(atTap);
    GameStats::AddEarned(GameStats::Earned::Video, 1);
  });
  lastTimeWatchAds = Time::realtimeSinceStartup;
  // Only the pictures wait for the end of the frame; the rotator is already saved.
  Component* owner = GameController::Instance ? static_cast<Component*>(GameController::Instance) : this;
  Extensions::StartActionEndOfFrame(owner, [this] {
    if (auto* gc = GameController::Instance) {
      GameController::SetNumRotate(GameController::NumRotate());
      gc->ToggleRotate(true);
    }
    SetTextRotate();
    if (GetNode()->ActiveInHierarchy()) CheckWatchAds();
  });
}

void PopupShop::OnClickBtClose() {
  Click();
  Close();
}

void PopupShop::Close() {
  GetNode()->SetActive(false);
  auto* popups = Popups();
  if (!popups) return;
  bool overGameOver = popups->popupGameOver && popups->popupGameOver->GetNode()->ActiveInHierarchy();
  if (!overGameOver) popups->Hide();
}
