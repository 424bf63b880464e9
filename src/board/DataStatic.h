// Names and layers shared by the board's scene objects and the code that queries them.
#pragma once
#include "services/StoredKeys.h"

struct DataStatic {
  static constexpr const char* TAG_GAMEZONE = "ZoneGame";
  static constexpr const char* TAG_FXBOX = "FxBox";

  // The one bound of every score: the running score, the saved game's and the best.
  static constexpr int MAX_SCORE = StoredKeys::kMostScore;
  // Stored counters (games over, new bests, statistics) stop here.
  static constexpr int MAX_COUNT = StoredKeys::kMostCount;

  // Physics layers of the game scene (masks are 1 << layer).
  static constexpr int LAYER_BOARD_CELL = 8;
  static constexpr int LAYER_SPAWN_SLOT = 9;
  static constexpr int LAYER_FX = 10;
  static constexpr int LAYER_ZONE = 11;

  // Sorting layers, back to front.
  static constexpr int SORT_BACKGROUND = 0;
  static constexpr int SORT_BOARD = 1;
  static constexpr int SORT_CELLS = 2;
  static constexpr int SORT_HAND = 3;
  static constexpr int SORT_FX = 4;
  static constexpr int SORT_UI = 5;
};
