// Screen-reader texts of board play, said through the platform (a live region on the web).
// Written into one small buffer: string concatenations cost the web build more code.
#include "board/GameAnnouncer.h"

#include "board/Block.h"
#include "engine/core/Engine.h"

using engine::Engine;

namespace {
// Builds each announcement in a fixed buffer on the stack and hands it to Engine::Announce. The <<
// operators append words and numbers, end the string after each step and drop whatever would pass
// 127 characters, leaving the last byte for the terminator. Slots, rows and columns come in
// counted from 0 and are said from 1.
struct Text {
  char s[128];
  int n = 0;
  Text& operator<<(const char* t) {
    while (*t && n < 127) s[n++] = *t++;
    s[n] = 0;
    return *this;
  }
  Text& operator<<(int v) {
    char d[12];
    int k = 0;
    // Negating as unsigned keeps the lowest int from overflowing.
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    // Digits come out lowest first, so 305 is stored as 5, 0, 3 and copied out backwards. Testing
    // after the first digit lets 0 print as "0".
    do d[k++] = char('0' + u % 10), u /= 10;
    while (u);
    if (v < 0) d[k++] = '-';
    while (k && n < 127) s[n++] = d[--k];
    s[n] = 0;
    return *this;
  }
};

void Piece(Text& t, int slot, const Block& piece) {
  const int cells = int(piece.Items.size());
  t << "Piece " << slot + 1 << ", " << GameAnnouncer::ColourName(piece.ColorId()) << ", " << cells
    << (cells == 1 ? " cell" : " cells");
}
}  // namespace

const char* GameAnnouncer::ColourName(int colourId) {
  static const char* kNames[] = {"blue", "orange", "pink", "sky blue", "red", "green", "violet"};
  return colourId >= 0 && colourId < 7 ? kNames[colourId] : "grey";
}

void GameAnnouncer::PieceChosen(int slot, const Block& piece, Landing landing, int row, int col) {
  static const char* kWhere[] = {"", ": lands at ", ": does not fit at ", ": fits nowhere"};
  Text t;
  Piece(t, slot, piece);
  // kWhere follows the order of Landing, so a change to the enum needs the same change there.
  t << kWhere[int(landing)];
  if (landing == Landing::Fits || landing == Landing::Blocked)
    t << "row " << row + 1 << ", column " << col + 1;
  Engine::Announce(t.s);
}

void GameAnnouncer::AfterDrop(int score, int lines) {
  Text t;
  if (lines > 0) t << lines << (lines == 1 ? " line cleared. " : " lines cleared. ");
  t << "Score " << score;
  Engine::Announce(t.s);
}

void GameAnnouncer::NewBest(int score) {
  Text t;
  t << "New best score: " << score;
  Engine::Announce(t.s);
}

void GameAnnouncer::GameOver(int score) {
  Text t;
  t << "Game over. Score " << score;
  Engine::Announce(t.s);
}
