// The home screen's buttons, its rotator badge, the one-time score rescaling and the home
// routine that starts the first game of a run.
#include "ui/UiKit.h"
#include "ui/LHome.h"

#include <string>

#include "board/GameController.h"
#include "board/SavedGame.h"
#include "engine/core/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "services/FirebaseTrackingController.h"
#include "services/StoredKeys.h"
#include "ui/AudioManager.h"
#include "ui/LGame.h"
#include "ui/PopupController.h"
#include "ui/PopupDailyGift.h"
#include "ui/UIController.h"

using namespace engine;
using ui::Click;
using ui::Popups;

namespace {

bool PopupShown() {
  auto* p = Popups();
  return p && p->IsVisible();
}

Routine CheckDailyGift(LHome* home, float seconds) {
  co_await WaitSeconds(seconds);
  home->SetHold(false);
  // The automatic start waits for a popup opened meanwhile (an exit confirmation, settings).
  while (PopupShown()) co_await WaitNextFrame();
  home->EndHold(false);
}
}  // namespace

void LHome::OnCreate() {
  LayerBase::OnCreate();
  if (btPlay) btPlay->AddListener([this] { OnClickBtPlay(); });
  if (btRate) btRate->AddListener([this] { OnClickBtRate(); });
  if (btSetting) btSetting->AddListener([this] { OnClickBtSetting(); });
  if (btRotate) btRotate->AddListener([this] { OnClickBtRotate(); });
  if (btStats) btStats->AddListener([this] { OnClickBtStats(); });
}

void LHome::OnStart() {
  ValidateBestScore();
  PlayMenuMusic();
  SetHold(true);
  hold_ = StartRoutine(CheckDailyGift(this, checkSeconds));
}

void LHome::OnEnable() {
  isClickedButtonPlay = false;
  PlayMenuMusic();
  UpdateRotate();
  if (txtBestScore) txtBestScore->text = std::to_string(GameController::BestScore());
  ui::CenterRow(bestRow, 0.22f);
}

void LHome::ValidateBestScore() {
  if (StoredKeys::IsValidatedBestScore.Get() == 1) return;
  std::string map = StoredKeys::KeyMap.Get();
  if (!map.empty()) {
    if (auto scaled = SavedGame::RescaleScore(map, 10))
      StoredKeys::KeyMap.Set(*scaled);
    else
      Log::Error("the saved game could not be read to rescale its score; it is left as it was");
  }
  GameController::SetBestScore(GameController::BestScore() / 10);
  StoredKeys::IsValidatedBestScore.Set(1);
  Settings::Save();
}

void LHome::UpdateRotate() {
  auto* gc = GameController::Instance;
  if (!btRotate) return;
  if (gc && !gc->isEnableRotate) {
    btRotate->GetNode()->SetActive(false);
    return;
  }
  btRotate->GetNode()->SetActive(true);
  // The same count the game spends, so the badge never promises rotators the game lacks.
  int count = GameController::NumRotate();
  if (textNumberRotate) {
    textNumberRotate->text = std::to_string(count);
    if (Node* badge = textNumberRotate->GetNode()->Parent()) badge->SetActive(count > 0);
  }
}

void LHome::PlayMenuMusic() {
  if (auto* a = AudioManager::Instance) a->PlayBackgroundMusic(a->MenuBackgroundSound);
}

void LHome::SetHold(bool on) {
  isCheckingDailyGift = on;
  for (Node* n : heldLooks) n->opacity = on ? kHeldOpacity : 1.0f;
}

// The end of the home routine, by its timer or by Play: tracking starts and the run's first
// visit starts its game (a gift due today comes first, unless the player asked for the game).
void LHome::EndHold(bool byPlay) {
  if (holdEnded_) return;
  holdEnded_ = true;
  if (byPlay) hold_.Stop();  // never from within the routine itself
  SetHold(false);
  FirebaseTrackingController::Init();
  FirebaseTrackingController::TrackSessionStart();
  if (!byPlay && PopupDailyGift::ShouldOffer()) {
    PopupDailyGift::MarkOffered();
    ShowDailyGift();
    return;
  }
  const bool autoStart = GameController::isFisrtOpenApp;
  PlaySavedGame();
  if (byPlay && !autoStart) Play();
}

void LHome::OnClickBtPlay() {
  Click();
  if (isCheckingDailyGift) {
    // Play need not wait out the hold: it starts the game now, as the hold's end would.
    isClickedButtonPlay = true;
    EndHold(true);
    return;
  }
  if (isClickedButtonPlay) return;
  isClickedButtonPlay = true;
  Extensions::StartDelayAction(this, 0.2f, [this] { Play(); });
}

void LHome::OnClickBtRate() {
  if (isCheckingDailyGift) return;
  Click();
  if (auto* p = Popups()) p->ShowRate();
}

void LHome::OnClickBtSetting() {
  if (isCheckingDailyGift) return;
  if (auto* p = Popups()) p->ShowSetting();
}

void LHome::OnClickBtStats() {
  if (isCheckingDailyGift) return;
  if (auto* p = Popups()) p->ShowStats();
}

void LHome::OnClickBtRotate() {
  if (isCheckingDailyGift) return;
  if (auto* p = Popups()) p->ShowShop();
}

void LHome::Play() {
  Hide();
  auto* ui = UIController::Instance;
  if (ui && ui->GamePage) ui->GamePage->Show();
  if (auto* gc = GameController::Instance) gc->StartGame(true);
  if (auto* a = AudioManager::Instance) a->PlayBackgroundMusic(a->InGameBackgroundSound);
}

void LHome::PlaySavedGame() {
  if (auto* gc = GameController::Instance) gc->PlaySavedGame();
}

void LHome::ShowDailyGift() {
  if (auto* p = Popups()) p->ShowDailyGift();
}
