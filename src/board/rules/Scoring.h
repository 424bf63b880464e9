// Points: one a placed cell, one a cleared cell, and a bonus for two to five lines at once.
#pragma once

namespace rules {

inline constexpr int kPointsPerClearedCell = 1;

// The bonus of a drop that completes `lines` lines at once.
constexpr int LineBonus(int lines) { return lines < 2 || lines > 5 ? 0 : 5 * (lines - 1); }

}  // namespace rules
