// A game's record: its seed, the content it was dealt from and its moves, as one short line
// of text that a player can copy, store or attach to a report.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ReplayMove {
  std::uint32_t frame = 0;  // frames since the game's start
  int slot = 0;             // 0..2
  int turns = 0;            // counter-clockwise quarter turns from the dealt shape, 0..3
  int cell = -1;            // the board cell under the piece's first cell; -1: only turned, not dropped
};

struct ReplayRecord {
  std::uint32_t content = 0;  // the version of the content it was dealt from
  std::uint64_t seed = 0;
  int score = 0;
  std::uint64_t board = 0;  // the cells taken at its end
  bool finished = false;    // it ended in game over
  std::vector<ReplayMove> moves;

  int Drops() const;
  std::string Write() const;
  // Nullopt with `why` naming the fault: malformed, truncated, tampered or oversized.
  static std::optional<ReplayRecord> Read(const std::string& text, std::string* why);

  static constexpr std::size_t kMaxText = 48 * 1024;
  static constexpr std::size_t kMaxMoves = 12000;
};
