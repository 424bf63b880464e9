// The rotator's refund: a piece turned back to its dealt shape gives its rotator back.
#pragma once

namespace rules {

// `quarterTurns` counts turns since the deal (mod 4); a shape that looks the same after a half
// turn is back at its dealt shape after two.
constexpr bool TurnRefunds(int quarterTurns, bool halfTurnShape) {
  return quarterTurns % 4 == 0 || (halfTurnShape && quarterTurns % 2 == 0);
}

}  // namespace rules
