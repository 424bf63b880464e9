// Screen-reader texts of board play, said through the platform (a live region on the web).
#include "board/GameAnnouncer.h"

#include "board/Block.h"
#include "engine/core/Engine.h"

using engine::Engine;

namespace {
std::string Cells(int n) { return std::to_string(n) + (n == 1 ? " cell" : " cells"); }
}  // namespace

const char* GameAnnouncer::ColourName(int colourId) {
  static const char* kNames[] = {"blue", "orange", "pink", "sky blue", "red", "green", "violet"};
  return colourId >= 0 && colourId < 7 ? kNames[colourId] : "grey";
}

std::string GameAnnouncer::PieceText(int slot, const Block& piece) {
  return "Piece " + std::to_string(slot + 1) + ", " + ColourName(piece.ColorId()) + ", " +
         Cells(int(piece.Items.size()));
}

void GameAnnouncer::PieceChosen(int slot, const Block& piece, Landing landing, int row, int col) {
  std::string where = "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1);
  switch (landing) {
    case Landing::Lifted: Engine::Announce(PieceText(slot, piece)); break;
    case Landing::Fits: Engine::Announce(PieceText(slot, piece) + ": lands at " + where); break;
    case Landing::Blocked: Engine::Announce(PieceText(slot, piece) + ": does not fit at " + where); break;
    case Landing::Unusable: Engine::Announce(PieceText(slot, piece) + ": fits nowhere"); break;
  }
}

void GameAnnouncer::AfterDrop(int score, int lines) {
  std::string text = "Score " + std::to_string(score);
  if (lines > 0) text = std::to_string(lines) + (lines == 1 ? " line cleared. " : " lines cleared. ") + text;
  Engine::Announce(text);
}

void GameAnnouncer::NewBest(int score) { Engine::Announce("New best score: " + std::to_string(score)); }

void GameAnnouncer::GameOver(int score) { Engine::Announce("Game over. Score " + std::to_string(score)); }
