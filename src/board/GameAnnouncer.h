// What a screen reader hears of a game: the piece chosen and where it would land, the score
// after each drop, lines cleared, a new best and the game's end.
#pragma once
class Block;

class GameAnnouncer {
 public:
  enum class Landing { Lifted, Fits, Blocked, Unusable };
  // slot 0..2; row and column of the top-left covered cell, 0-based (said from 1).
  static void PieceChosen(int slot, const Block& piece, Landing landing, int row, int col);
  static void AfterDrop(int score, int lines);
  static void NewBest(int score);
  static void GameOver(int score);
  static const char* ColourName(int colourId);
};
