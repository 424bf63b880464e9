// The record's moves at their frames: each piece is turned a quarter at a time, carried over
// its cell and dropped, as a finger does; the next move waits for the last one's clearing.
#include "ui/ReplayPlayer.h"

#include "board/Block.h"
#include "board/GameController.h"
#include "board/ReplaySimulator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"
#include "ui/LGame.h"
#include "ui/LHome.h"
#include "ui/PopupController.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
// Drives the game board through a recorded game. Watch checks the record, resets the playback
// state, swaps the screen over to the board and starts the game from the record's seed. OnFrame
// then takes at most one step per frame through GameController: a turn, a carry or a drop, with
// `wait_`, `aimed_` and `endIn_` holding what is pending between frames. Leave puts the hidden
// controls back and returns to the statistics.
constexpr float kTurnSeconds = 0.15f;  // a quarter turn runs 0.1 s
constexpr float kCarrySeconds = 0.3f;
constexpr float kEndSeconds = 4.5f;  // the end's grey-out, then back to the statistics
}  // namespace

void ReplayPlayer::OnCreate() { Instance = this; }
void ReplayPlayer::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // The flag is static and outlives this component, so going away in the middle of a replay has to
  // clear it.
  if (watching_) GameController::isReplay = false;
}

bool ReplayPlayer::Watch(const std::string& text, const std::string& title) {
  auto* gc = GameController::Instance;
  auto* ui = UIController::Instance;
  if (!gc || !ui || watching_) return false;
  std::string why;
  auto record = ReplayRecord::Read(text, &why);
  // Playback starts from a seed and a move names just a slot, so other pieces would give another
  // game. Dropping the record here sends it into the same refusal as one that cannot be read.
  if (record && record->content != ReplaySimulator::ContentVersion(gc->dealer))
    why = "made with other pieces", record.reset();
  if (!record) {
    ui::Notify("This replay cannot be shown:\n" + why);
    return false;
  }
  record_ = std::move(*record);
  next_ = 0;
  frames_ = 0;
  wait_ = 0;
  aimed_ = -1;
  endIn_ = -1;
  paused_ = false;
  speed_ = 1;
  watching_ = true;
  // Read before the loop below hides the controls; afterwards the answer would be lost and Leave
  // could not restore it.
  rotateWasOn_ = gc->_btnRotateOn && gc->_btnRotateOn->ActiveSelf();
  if (ui->Popup) ui->Popup->Hide();
  if (ui->HomePage) ui->HomePage->Hide();
  if (ui->GamePage) ui->GamePage->Show();
  for (Node* n : hideWhileWatching)
    if (n) n->SetActive(false);
  if (bar) bar->SetActive(true);
  if (pausedSign) pausedSign->SetActive(false);
  if (txSpeed) txSpeed->text = "1x";
  gc->StartReplay(record_.seed);
  ApplyTimeScale();
  if (auto* a = AudioManager::Instance) a->PlayBackgroundMusic(a->InGameBackgroundSound);
  if (ui->Popup) ui->PlayAnimationHeaderAndFooter();
  ui::Notify(title);
  return true;
}

void ReplayPlayer::ApplyTimeScale() {
  // Speed and pause are set separately, so a speed chosen during a pause holds once the pause
  // ends.
  Time::SetSpeed(static_cast<float>(speed_));
  if (paused_)
    Time::Freeze(FreezeReason::Paused);
  else
    Time::Thaw(FreezeReason::Paused);
}

void ReplayPlayer::TogglePause() {
  if (!watching_) return;
  ui::Click();
  paused_ = !paused_;
  if (pausedSign) pausedSign->SetActive(paused_);
  ApplyTimeScale();
}

void ReplayPlayer::ToggleSpeed() {
  if (!watching_) return;
  ui::Click();
  speed_ = speed_ == 1 ? 2 : 1;
  if (txSpeed) txSpeed->text = speed_ == 1 ? "1x" : "2x";
  ApplyTimeScale();
}

void ReplayPlayer::Leave() {
  if (!watching_) return;
  watching_ = false;
  auto* gc = GameController::Instance;
  if (gc) gc->StopReplay();
  if (bar) bar->SetActive(false);
  if (pausedSign) pausedSign->SetActive(false);
  for (Node* n : hideWhileWatching)
    if (n) n->SetActive(true);
  // The loop above shows whatever Watch hid, so the choice between the two rotate buttons has to
  // come after it.
  if (gc && gc->_btnRotateOn) gc->_btnRotateOn->SetActive(rotateWasOn_);
  if (gc && gc->_btnRotateOff) gc->_btnRotateOff->SetActive(!rotateWasOn_ && gc->isEnableRotate);
  auto* ui = UIController::Instance;
  if (!ui) return;
  if (ui->GamePage) ui->GamePage->Hide();
  if (ui->HomePage) ui->HomePage->Show();
  if (auto* a = AudioManager::Instance) a->PlayBackgroundMusic(a->MenuBackgroundSound);
  if (ui->Popup) ui->Popup->ShowStats();
}

void ReplayPlayer::StopShort() {
  ui::Notify("This replay stops here: a move does not fit");
  endIn_ = 2.0f;
}

void ReplayPlayer::OnFrame() {
  if (!watching_ || paused_) return;
  auto* gc = GameController::Instance;
  if (!gc) return;
  const float dt = Time::deltaTime;
  // Moves are stamped in frames, 60 to the game second, so the clock is kept in that unit whatever
  // the real frame rate.
  frames_ += dt * 60.0;
  if (endIn_ >= 0) {
    if ((endIn_ -= dt) < 0) Leave();
    return;
  }
  // When the wait runs out, the step goes on in this same frame.
  if (wait_ > 0 && (wait_ -= dt) > 0) return;
  if (gc->IsLock) return;  // the last drop is still clearing
  if (aimed_ >= 0) {
    const ReplayMove& m = record_.moves[static_cast<size_t>(aimed_)];
    // Cleared before the drop, so a move that is refused is not tried again.
    aimed_ = -1;
    if (!gc->ReplayDrop(m.slot, m.cell)) StopShort();
    return;
  }
  if (next_ >= record_.moves.size() || !gc->IsPlaying) {
    // Moves can run out while the game could still go on; that needs a shorter look than a
    // finished game.
    endIn_ = gc->IsPlaying ? 1.5f : kEndSeconds;
    return;
  }
  const ReplayMove& m = record_.moves[next_];
  if (frames_ < m.frame) return;
  Block* piece = gc->BlockInSlot(m.slot);
  if (!piece) return StopShort();
  // One quarter per pass, with `next_` unchanged: a piece at 0 that needs 2 turns takes two
  // passes, 0.3 s of waiting.
  if (piece->quarterTurns != m.turns) {
    gc->ReplayTurn(m.slot);
    wait_ = kTurnSeconds;
    return;
  }
  ++next_;
  // A negative cell marks a move without a drop: the turning was all of it.
  if (m.cell < 0) return;
  if (gc->ReplayAim(m.slot, m.cell, kCarrySeconds)) {
    aimed_ = static_cast<int>(next_ - 1);
    // The small extra lets the carry finish before the drop.
    wait_ = kCarrySeconds + 0.02f;
  }
}
