// Records the game in play as the controller tells it of each start, drop and end, keeping a
// scene-free copy of the game beside it: that copy counts the statistics and shows at the end
// whether the record plays out to what was played.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "board/Dealer.h"
#include "board/ReplayRecord.h"
#include "board/ReplaySimulator.h"

class GameRecorder {
 public:
  // A new game dealt by `dealer` (already on its seed) from frame `frame` on.
  void Begin(const Dealer& dealer, std::uint64_t frame);
  // A drop; `turnsNow` are the quarter turns every slot's piece has at this moment.
  void Drop(int slot, const std::array<int, 3>& turnsNow, int cell, std::uint64_t frame);
  // The game ended with this score and these cells taken: the record and statistics are kept.
  void GameOver(int score, std::uint64_t board);
  // The game stopped without an end (left, restarted): its record is dropped.
  void Stop();

  // The record of the game in play (the end is the copy's while a drop is still clearing),
  // else of the last finished one, else empty.
  std::string Current(int score, std::uint64_t board, bool settled) const;

  // The record goes with the saved game and comes back with it.
  void Save() const;
  void ForgetSaved() const;
  // A saved game was restored: true when its record plays out to exactly this game; the
  // dealer then goes on from where it stood.
  bool Resume(const Dealer& configured, std::uint64_t board, const Dealer::Slots& slots, int score,
              float countBlock, std::uint64_t frame, Dealer& dealerOut);

  bool Recording() const { return active_; }

 private:
  bool active_ = false;
  std::uint64_t startFrame_ = 0;
  ReplayRecord record_;
  std::optional<ReplaySimulator> copy_;
  std::string lastFinished_;
};
