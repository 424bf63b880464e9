// The dealer without a scene: which shape and colour each empty slot gets, from the board,
// the pieces placed so far and a stream of its own, so a game's deals follow from its seed.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/BoardModel.h"
#include "board/GameContent.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Shared.h"

class Dealer {
 public:
  struct Piece {
    int id = -1;  // -1: the slot is empty
    int colour = -1;
  };
  using Slots = std::array<Piece, 3>;

  void Configure(PieceSetData pieces, int colours);
  bool Configured() const { return content_ && !content_->pieces.all.empty() && content_->colours > 0; }
  const PieceSetData& Pieces() const { return content_->pieces; }
  int Colours() const { return content_->colours; }
  const ShapeCells& Shape(int id) const { return content_->shapes[static_cast<size_t>(id)]; }

  // A new game: the lists back in content order and the stream on `seed`.
  void Reset(std::uint64_t seed);
  std::uint64_t Seed() const { return stream_.SeedValue(); }

  // Fills the empty slots; a slot that still holds a piece keeps it.
  void Deal(const BoardModel& board, float countBlock, Slots& slots);

 private:
  void Shuffle(std::vector<int>& list);
  // The content never changes once read: copies of a dealer share it.
  struct Content {
    PieceSetData pieces;
    std::vector<ShapeCells> shapes;  // unturned, by id
    int colours = 0;
  };
  engine::Shared<const Content> content_;
  std::vector<int> easy_, normal_, hard_, all_;  // shuffled in place from deal to deal
  engine::RandomStream stream_;
};
