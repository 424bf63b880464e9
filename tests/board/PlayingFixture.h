// A player for the tests: drops the waiting pieces where they clear the most, through the
// real input loop, and turns one on the way when asked.
#pragma once
#include "BoardFixture.h"
#include "board/BoardModel.h"

template <class Base>
class PlayingOn : public Base {
 protected:
  // The fitting cell for a slot's piece as it lies that clears the most lines, or -1.
  int BestCell(int slot) {
    Block* piece = this->Gc()->BlockInSlot(slot);
    if (!piece || !piece->CanUse) return -1;
    const auto& tpl = this->Gc()->dealer.Pieces().all[size_t(piece->id)];
    ShapeCells shape = BoardModel::ShapeOf(tpl, piece->quarterTurns);
    int best = -1, bestLines = -1;
    for (int cell = 0; cell < 64; ++cell) {
      BoardModel b;
      b.taken = this->Gc()->BoardMask();
      if (!b.FitsAt(shape, cell)) continue;
      int lines = b.Drop(shape, cell).lines;
      if (lines > bestLines) best = cell, bestLines = lines;
    }
    return best;
  }
  void Tap(int slot) {
    this->H().PointerDown(this->SlotPoint(slot));
    this->H().Frames(2);
    this->H().PointerUp(this->SlotPoint(slot));
    this->H().Frames(15);
  }
  // Drops pieces until the game ends (or `most` drops); turns a piece on the way when it can.
  int PlayOut(int most, bool turnOne) {
    int drops = 0;
    bool turned = !turnOne;
    while (this->Gc()->IsPlaying && drops < most) {
      if (!turned && this->Gc()->isRotateOn) {
        for (int s = 0; s < 3 && !turned; ++s)
          if (Block* b = this->Gc()->BlockInSlot(s);
              b && b->Items.size() >= 2 && !this->Gc()->IsNoneRotation(b->id)) {
            Tap(s);
            turned = b->quarterTurns == 1;
          }
      }
      int slot = -1, cell = -1;
      for (int s = 0; s < 3 && cell < 0; ++s)
        if ((cell = BestCell(s)) >= 0) slot = s;
      if (cell < 0) break;
      this->DragTo(slot, cell);
      this->H().Seconds(0.4);
      ++drops;
    }
    return drops;
  }
};

using PlayingFixture = PlayingOn<BoardFixture>;
