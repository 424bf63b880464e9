// The recorder: appends moves, mirrors them on a scene-free copy, files finished games.
#include "board/GameRecorder.h"

#include "board/GameStats.h"
#include "board/ReplayStore.h"
#include "engine/core/Log.h"

using engine::Log;

// Applies every move to a simulated copy of the game before appending it to the record, so the two
// stay in step. Begin or a successful Resume switches recording on; a refused move switches it
// off, and later drops are then ignored. Frames are stored relative to startFrame_. At the end the
// copy's score, cells and over flag must match the played game, or the record is not filed.
void GameRecorder::Begin(const Dealer& dealer, std::uint64_t frame) {
  active_ = dealer.Configured();
  startFrame_ = frame;
  record_ = {};
  record_.content = ReplaySimulator::ContentVersion(dealer);
  record_.seed = dealer.Seed();
  copy_.emplace(dealer);
  copy_->Start(dealer.Seed());
}

void GameRecorder::Drop(int slot, const std::array<int, 3>& turnsNow, int cell, std::uint64_t frame) {
  if (!active_ || !copy_) return;
  const std::uint32_t at = static_cast<std::uint32_t>(frame - startFrame_);
  auto add = [this](const ReplayMove& m) {
    if (std::string fault = copy_->Apply(m); !fault.empty()) {
      // The board was laid some other way (a test, a restore the record does not cover).
      Log::Info("this game is not recorded from here: " + fault);
      active_ = false;
      return false;
    }
    record_.moves.push_back(m);
    return true;
  };
  // The drop's own move carries only its slot's turns, so changed turns of the other waiting
  // pieces go in first, with cell -1. If slot 2 went from 0 to 1 before slot 0 is dropped, {at, 2,
  // 1, -1} precedes the drop.
  for (int u = 0; u < 3; ++u)
    if (u != slot && turnsNow[static_cast<size_t>(u)] != copy_->turns[u] &&
        copy_->slots[static_cast<size_t>(u)].id >= 0)
      if (!add({at, u, turnsNow[static_cast<size_t>(u)], -1})) return;
  if (!add({at, slot, turnsNow[static_cast<size_t>(slot)], cell})) return;
  if (copy_->last.lines > 0) GameStats::AddClear(copy_->last.lines, copy_->combo);
  if (copy_->lastTurned) GameStats::AddSpent(1);
  // The move that reaches the limit is still kept and counted, but GameOver will not file this
  // game.
  if (record_.moves.size() >= ReplayRecord::kMaxMoves) {
    Log::Info("this game is too long to record further");
    active_ = false;
  }
}

void GameRecorder::GameOver(int score, std::uint64_t board) {
  // Counted before the check below, so unrecorded games enter the statistics too.
  GameStats::AddGame(score);
  if (!active_ || !copy_) return;
  active_ = false;
  record_.score = score;
  record_.board = board;
  record_.finished = true;
  if (copy_->score != score || copy_->board.taken != board || !copy_->over) {
    Log::Error("the record of this game does not play out to it; it is not kept");
    return;
  }
  ReplayStore::AddFinished(record_);
  lastFinished_ = record_.Write();
}

void GameRecorder::Stop() { active_ = false; }

std::string GameRecorder::Current(int score, std::uint64_t board, bool settled) const {
  if (!active_ || !copy_) return lastFinished_;
  ReplayRecord r = record_;
  r.score = settled ? score : copy_->score;
  r.board = settled ? board : copy_->board.taken;
  r.finished = false;
  return r.Write();
}

// With no recording an empty text is written, so an earlier game's record cannot stay beside this
// save.
void GameRecorder::Save() const {
  if (!active_ || !copy_) return ReplayStore::WriteCurrent("");
  ReplayRecord r = record_;
  r.score = copy_->score;
  r.board = copy_->board.taken;
  ReplayStore::WriteCurrent(r.Write());
}

void GameRecorder::ForgetSaved() const { ReplayStore::WriteCurrent(""); }

bool GameRecorder::Resume(const Dealer& configured, std::uint64_t board, const Dealer::Slots& slots,
                          int score, float countBlock, std::uint64_t frame, Dealer& dealerOut) {
  // Stays false on every early return; dealerOut is written only on success.
  active_ = false;
  const std::string text = ReplayStore::Current();
  if (text.empty()) return false;
  std::string why;
  auto r = ReplayRecord::Read(text, &why);
  if (!r) {
    Log::Error("the saved game's record is not used: " + why);
    return false;
  }
  ReplaySimulator sim(configured);
  if (!sim.PlayOut(*r).empty()) return false;
  bool same = sim.board.taken == board && sim.score == score && sim.countBlock == countBlock;
  for (size_t u = 0; u < 3 && same; ++u)
    same = sim.slots[u].id == slots[u].id && sim.slots[u].colour == slots[u].colour;
  if (!same) {
    Log::Info("the saved game goes on unrecorded: its record does not lead to it");
    return false;
  }
  record_ = *r;
  // Frames go on from the last move, so the record stays in order.
  const std::uint32_t lastFrame = r->moves.empty() ? 0 : r->moves.back().frame;
  // Turns are not saved with the game: the pieces come back as dealt, and the record says so.
  for (int u = 0; u < 3; ++u)
    if (sim.turns[u] != 0) {
      ReplayMove back{lastFrame, u, 0, -1};
      sim.Apply(back);
      record_.moves.push_back(back);
    }
  // May wrap below zero, which Drop's unsigned subtraction undoes: with the last move at 900 and a
  // restore at frame 40, a drop at frame 100 is stored as 960.
  startFrame_ = frame - lastFrame;
  copy_.emplace(sim);
  dealerOut = sim.dealer;
  active_ = true;
  return true;
}
