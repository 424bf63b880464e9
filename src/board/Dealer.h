// The dealer without a scene: which shape and colour each empty slot gets, from the board,
// the pieces placed so far and a stream of its own, so a game's deals follow from its seed.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/BoardModel.h"
#include "board/GameContent.h"
#include "engine/core/RandomStream.h"

class Dealer {
 public:
  struct Piece {
    int id = -1;  // -1: the slot is empty
    int colour = -1;
  };
  using Slots = std::array<Piece, 3>;

  void Configure(const PieceSetData& pieces, int colours);
  bool Configured() const { return !pieces_.all.empty() && colours_ > 0; }
  const PieceSetData& Pieces() const { return pieces_; }
  int Colours() const { return colours_; }
  const ShapeCells& Shape(int id) const { return shapes_[static_cast<size_t>(id)]; }

  // A new game: the lists back in content order and the stream on `seed`.
  void Reset(std::uint64_t seed);
  std::uint64_t Seed() const { return stream_.SeedValue(); }

  // Fills the empty slots; a slot that still holds a piece keeps it.
  void Deal(const BoardModel& board, float countBlock, Slots& slots);

 private:
  void Shuffle(std::vector<int>& list);
  PieceSetData pieces_;
  std::vector<ShapeCells> shapes_;  // unturned, by id
  int colours_ = 0;
  std::vector<int> easy_, normal_, hard_, all_;  // shuffled in place from deal to deal
  engine::RandomStream stream_;
};
