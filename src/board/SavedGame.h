// The saved game under "keyMap": its record, the exact text it is stored as, and a reader
// that checks the whole record before anything is built from it.
#pragma once
#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One waiting piece: its slot, its template (position in BlockAllPrefabs) and its colour.
struct InfoBlockSave {
  int indexSpawn = 0;
  int idPrefab = 0;
  int idColor = 0;
};

// The game: score, occupied cells in increasing index with their colours, waiting pieces.
struct DataSaveGame {
  int score = 0;
  std::vector<int> dataMap;
  std::vector<int> dataColor;
  std::vector<InfoBlockSave> infoBlockSaves;
};

namespace SavedGame {

// What a stored record may hold; anything outside is refused as a whole, but for a piece
// of an unknown template, which is skipped alone.
struct Limits {
  int cells = 64;            // board cells 0 .. cells-1
  int colors = 7;            // colour ids 0 .. colors-1
  int slots = 3;             // spawn slots 0 .. slots-1
  int templates = INT_MAX;   // template ids 0 .. templates-1
};

// A full board with three pieces is about 700 bytes; anything far longer is not ours.
constexpr std::size_t kMaxTextLength = 4096;

// {"score":..,"dataMap":[..],"dataColor":[..],"infoBlockSaves":[{"indexSpawn":..,"idPrefab":..,"idColor":..}]}
// with no whitespace, members in this order.
std::string Write(const DataSaveGame& data);

// Reads any JSON object with these members (order, whitespace and other members do not
// matter; a missing "score" is 0, a missing "infoBlockSaves" is no pieces). Nothing when the
// text is not such a record within `limits`; `why` then says what is wrong. A piece whose
// template is not below `limits.templates` is left out, with a line in `skipped`. A score
// above the score bound reads as the bound.
std::optional<DataSaveGame> Read(const std::string& text, const Limits& limits, std::string* why = nullptr,
                                 std::vector<std::string>* skipped = nullptr);

// The stored text with its score divided by `divisor` (truncated toward zero), written in the
// stored form, or nothing when the text is not a readable record (the caller logs and leaves it).
std::optional<std::string> RescaleScore(const std::string& keyMap, int divisor);

}  // namespace SavedGame
