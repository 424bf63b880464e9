// A game played out from its record without a scene: the same deals, fits, clears and score
// as play, so a record can be checked at thousands of drops a second.
#pragma once
#include <cstdint>
#include <string>

#include "board/BoardModel.h"
#include "board/Dealer.h"
#include "board/ReplayRecord.h"

class ReplaySimulator {
 public:
  struct Turned {
    int turns = 0;
  };

  explicit ReplaySimulator(const Dealer& configured) : dealer(configured) {}

  // A new game on `seed`: the first three pieces are dealt.
  void Start(std::uint64_t seed);
  // One move of a record; empty when it is legal, else what is wrong with it.
  std::string Apply(const ReplayMove& move);

  // The version of the content and rules a record must carry to be played here.
  static std::uint32_t ContentVersion(const Dealer& dealer);
  // Deals from the record's seed and plays all its moves; empty when they all were legal,
  // else which move failed and why (the game then stands where it failed).
  std::string PlayOut(const ReplayRecord& record);

  struct Verdict {
    bool ok = false;
    int score = 0;     // as played out here
    int recorded = 0;  // as the record says
    int drops = 0;
    std::string error;
  };
  // Plays a record's text out and compares its end with the record's own.
  static Verdict Verify(const std::string& text, const Dealer& dealer);
  static Verdict Verify(const ReplayRecord& record, const Dealer& dealer);

  Dealer dealer;
  BoardModel board;
  Dealer::Slots slots;
  int turns[3] = {0, 0, 0};
  float countBlock = 0;
  int score = 0;
  int combo = 0;  // drops in a row that cleared lines
  bool over = false;
  BoardModel::DropResult last;  // of the last drop
  bool lastTurned = false;      // the last drop's piece had cost a rotator
};
