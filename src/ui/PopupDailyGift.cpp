// The daily gift's cells and claims. Today's cell comes from the stored claim and the local
// date (DailyGiftCalendar); a claim writes the rotators and the claim record with one save.
#include "ui/UiKit.h"
#include "ui/PopupDailyGift.h"

#include <string>

#include "board/GameStats.h"
#include "board/GameController.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "services/AdmobController.h"
#include "services/GameClock.h"
#include "ui/AudioManager.h"
#include "ui/DailyGiftCalendar.h"
#include "ui/ElementDailyGift.h"
#include "ui/LHome.h"
#include "ui/NotifyController.h"
#include "ui/PopupController.h"
#include "ui/RotatorGrant.h"
#include "ui/UIController.h"

using namespace engine;
using ui::Click;
using ui::Notify;
using ui::Popups;

namespace {
// Enabling the popup picks today's cell and paints the row. Either button then leads to
// ClaimDailyGiftSuccess, which grants the rotators and, at the end of the frame, hides the popup
// and has the game controller play the saved game. The flags claimed_ and watching_ block both
// buttons through IsClaiming. ShouldOffer and MarkOffered share the day kept here, which is not
// stored, so a new process starts again at -1.
int gOfferedDay = -1;  // the local day the gift was last offered in this run
// ShouldOffer is static and has no row to measure, so OnCreate leaves the row's length here; 7
// serves until a popup has been created.
int gCellCount = 7;
}  // namespace

void PopupDailyGift::OnCreate() {
  gCellCount = static_cast<int>(cells.size());
  if (btClaimX1) btClaimX1->AddListener([this] { OnClickBtClaimX1(); });
  if (btClaimX2) btClaimX2->AddListener([this] { OnClickBtClaimX2(); });
}

void PopupDailyGift::OnEnable() {
  claimed_ = watching_ = false;
  if (cells.empty()) return;
  curGiftIndex = DailyGiftCalendar::Today(static_cast<int>(cells.size())).index;
  quantity = cells[static_cast<size_t>(curGiftIndex)]->quantityGift;
  LoadCells();
}

void PopupDailyGift::LoadCells() {
  for (size_t i = 0; i < cells.size(); ++i) {
    int k = static_cast<int>(i);
    // With curGiftIndex 2, cells 0 and 1 load as PASSED, cell 2 as TODAY and the later ones as
    // LOCKED.
    cells[i]->Load(k < curGiftIndex ? DailyGiftStatus::PASSED
                                    : k == curGiftIndex ? DailyGiftStatus::TODAY : DailyGiftStatus::LOCKED);
  }
}

void PopupDailyGift::OnClickBtClaimX1() {
  if (IsClaiming()) return;
  Click();
  ClaimDailyGiftSuccess(false);
}

void PopupDailyGift::OnClickBtClaimX2() {
  if (IsClaiming()) return;
  Click();
  auto* ads = AdmobController::Instance;
  if (!ads) {
    Notify("Ads is loading...");
    return;
  }
  // Set before the call: if the result arrived inside it, setting the flag afterwards would leave
  // both buttons and Close blocked.
  watching_ = true;
  ads->ShowRewardedVideoAd([this](ShowResult result) {
    watching_ = false;
    // A view that did not finish grants nothing and leaves claimed_ false, so either button can be
    // tapped again.
    if (result == ShowResult::Finished) ClaimDailyGiftSuccess(true);
  });
}

void PopupDailyGift::ClaimDailyGiftSuccess(bool isX2) {
  if (claimed_) return;
  claimed_ = true;
  const int amount = isX2 ? quantity * 2 : quantity;
  // The index and amount are copied into the lambda below, so the record matches this claim
  // whatever the members hold later.
  const int index = curGiftIndex;
  Notify(ReceivedText(amount));
  RotatorGrant::Grant(amount, [index, amount] {
    GameStats::MarkGiftClaimed();
    GameStats::AddEarned(GameStats::Earned::Gift, amount);
    DailyGiftCalendar::WriteClaim(index);
  });
  Extensions::StartActionEndOfFrame(this, [this] {
    GameController::SetNumRotate(GameController::NumRotate());
    if (auto* ui = UIController::Instance; ui && ui->HomePage) ui->HomePage->UpdateRotate();
    GetNode()->SetActive(false);
    if (auto* p = Popups()) p->Hide();
    if (auto* gc = GameController::Instance) gc->PlaySavedGame();
  });
}

std::string PopupDailyGift::ReceivedText(int amount) {
  return "You've received " + std::to_string(amount) + (amount == 1 ? " block rotator" : " block rotators");
}

void PopupDailyGift::Close() {
  if (watching_) return;  // the video answers first
  if (auto* p = Popups()) p->Hide();
  GetNode()->SetActive(false);
}

bool PopupDailyGift::ShouldOffer() {
  if (!offerOnHome || GameController::NumberTutorial() == 0) return false;
  // Compared for equality, so an app left running past midnight can offer the next day's gift.
  if (gOfferedDay == GameClock::LocalDay()) return false;
  return DailyGiftCalendar::Today(gCellCount).due;
}

void PopupDailyGift::MarkOffered() { gOfferedDay = GameClock::LocalDay(); }
void PopupDailyGift::ForgetOffers() { gOfferedDay = -1; }
