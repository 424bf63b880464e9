// Checking a record outside a running game: the dealer from the content texts and the one
// JSON line the check answers with (the runner's --verify-replay and the page's hook).
#pragma once
#include <string>

#include "board/Dealer.h"
#include "board/ReplaySimulator.h"

class ReplayCheck {
 public:
  // The dealer as the game builds it from pieces.json and layout.json; false with `error`.
  static bool DealerFromContent(const std::string& piecesText, const std::string& layoutText, Dealer& out,
                                std::string& error);
  // {"ok":…,"score":…,"recorded":…,"drops":…} and "error" when not ok.
  static std::string VerdictLine(const ReplaySimulator::Verdict& verdict);
};
