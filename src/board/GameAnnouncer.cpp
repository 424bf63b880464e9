// Screen-reader texts of board play, said through the platform (a live region on the web).
#include "board/GameAnnouncer.h"

#include "board/Block.h"
#include "engine/core/Engine.h"

using engine::Engine;

namespace {
std::string Num(int n) { return std::to_string(n); }
}  // namespace

const char* GameAnnouncer::ColourName(int colourId) {
  static const char* kNames[] = {"blue", "orange", "pink", "sky blue", "red", "green", "violet"};
  return colourId >= 0 && colourId < 7 ? kNames[colourId] : "grey";
}

std::string GameAnnouncer::PieceText(int slot, const Block& piece) {
  const int n = int(piece.Items.size());
  return "Piece " + Num(slot + 1) + ", " + ColourName(piece.ColorId()) + ", " + Num(n) + (n == 1 ? " cell" : " cells");
}

void GameAnnouncer::PieceChosen(int slot, const Block& piece, Landing landing, int row, int col) {
  static const char* kWhere[] = {"", ": lands at ", ": does not fit at ", ": fits nowhere"};
  std::string text = PieceText(slot, piece) + kWhere[int(landing)];
  if (landing == Landing::Fits || landing == Landing::Blocked) text += "row " + Num(row + 1) + ", column " + Num(col + 1);
  Engine::Announce(text);
}

void GameAnnouncer::AfterDrop(int score, int lines) {
  std::string text;
  if (lines > 0) text = Num(lines) + (lines == 1 ? " line cleared. " : " lines cleared. ");
  Engine::Announce(text + "Score " + Num(score));
}

void GameAnnouncer::NewBest(int score) { Engine::Announce("New best score: " + Num(score)); }

void GameAnnouncer::GameOver(int score) { Engine::Announce("Game over. Score " + Num(score)); }
