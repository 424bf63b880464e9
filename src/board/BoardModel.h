// The board's rules without a scene: which cells are taken, where a shape fits, and what a
// drop clears and scores. The dealer and the replay check use it, so both agree with play.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct PieceTemplateData;

// A shape's cells as (column, row) steps from its first cell, rows growing downwards.
using ShapeCells = std::vector<std::pair<int, int>>;

class BoardModel {
 public:
  static constexpr int kSize = 8;
  static constexpr int kCells = kSize * kSize;

  std::uint64_t taken = 0;  // bit i: cell i (column + row * 8) holds a cell

  bool Taken(int cell) const { return (taken >> cell) & 1u; }
  // The shape with its first cell on `cell` lies wholly over free cells.
  bool FitsAt(const ShapeCells& shape, int cell) const;
  bool FitsAnywhere(const ShapeCells& shape) const;

  struct DropResult {
    int placed = 0;   // cells of the piece
    int lines = 0;    // full rows and columns
    int cleared = 0;  // distinct cells those lines empty
    int points = 0;   // placed + cleared + the bonus of several lines
  };
  // Places a shape that fits at `cell` and clears the lines it completes.
  DropResult Drop(const ShapeCells& shape, int cell);

  // The bonus the game gives for `lines` cleared by one drop.
  static int LineBonus(int lines);
  // A template turned `quarterTurns` times counter-clockwise, as a waiting piece turns.
  static ShapeCells ShapeOf(const PieceTemplateData& piece, int quarterTurns);
};
