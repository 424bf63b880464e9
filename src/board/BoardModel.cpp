// Board rules on a 64-bit mask: fit tests, placement and line clearing.
#include "board/BoardModel.h"

#include <algorithm>
#include <cmath>

#include "board/GameContent.h"
#include "board/rules/Scoring.h"

namespace {
// Plays the board as one 64-bit number. ShapeOf turns a template into steps from its first cell,
// FitsAt tests those steps at a board cell, and Drop sets the bits, empties full lines and scores
// them. Drop checks nothing itself, so FitsAt must have accepted the same shape and cell.
constexpr std::uint64_t kRow = 0xFFull;
constexpr std::uint64_t kColumn = 0x0101010101010101ull;
}  // namespace

bool BoardModel::FitsAt(const ShapeCells& shape, int cell) const {
  if (cell < 0 || cell >= kCells || shape.empty()) return false;
  const int c0 = cell % kSize, r0 = cell / kSize;
  for (auto [dc, dr] : shape) {
    const int c = c0 + dc, r = r0 + dr;
    if (c < 0 || c >= kSize || r < 0 || r >= kSize || Taken(c + r * kSize)) return false;
  }
  return true;
}

bool BoardModel::FitsAnywhere(const ShapeCells& shape) const {
  for (int cell = 0; cell < kCells; ++cell)
    if (!Taken(cell) && FitsAt(shape, cell)) return true;
  return false;
}

BoardModel::DropResult BoardModel::Drop(const ShapeCells& shape, int cell) {
  DropResult r;
  const int c0 = cell % kSize, r0 = cell / kSize;
  for (auto [dc, dr] : shape) taken |= 1ull << ((c0 + dc) + (r0 + dr) * kSize);
  r.placed = static_cast<int>(shape.size());
  std::uint64_t clear = 0;
  int full = 0;
  // Rows and columns are all tested before any is emptied, so crossing lines both count. One full
  // row and one full column give 2 lines but 15 cleared cells, since the shared cell is one bit.
  for (int i = 0; i < kSize; ++i) {
    const std::uint64_t row = kRow << (i * kSize), column = kColumn << i;
    if ((taken & row) == row) clear |= row, ++full;
    if ((taken & column) == column) clear |= column, ++full;
  }
  taken &= ~clear;
  r.lines = full;
  for (std::uint64_t m = clear; m; m &= m - 1) ++r.cleared;
  r.points = r.placed + r.cleared + LineBonus(full);
  return r;
}

int BoardModel::LineBonus(int lines) {
  // Four lines and more pay as four, as the game counts them.
  return rules::LineBonus(std::min(lines, 4));
}

ShapeCells BoardModel::ShapeOf(const PieceTemplateData& piece, int quarterTurns) {
  ShapeCells out;
  if (piece.cells.empty()) return out;
  const int x0 = static_cast<int>(std::lround(piece.cells[0].x)),
            y0 = static_cast<int>(std::lround(piece.cells[0].y));
  for (const auto& c : piece.cells) {
    int x = static_cast<int>(std::lround(c.x)) - x0, y = static_cast<int>(std::lround(c.y)) - y0;
    // Each turn maps (x, y) to (-y, x) with y upwards: (1, 0) becomes (0, 1), stored as (0, -1),
    // one row up.
    for (int k = 0; k < (quarterTurns & 3); ++k) {
      const int t = x;
      x = -y;
      y = t;
    }
    out.push_back({x, -y});
  }
  return out;
}
