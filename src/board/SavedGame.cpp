// The saved game's writer (by hand: the stored form is fixed to the byte) and its checked reader.
#include "board/SavedGame.h"

#include <charconv>
#include <cstdint>

#include "board/DataStatic.h"
#include "engine/core/Json.h"

namespace SavedGame {

namespace {

// Writes a saved game as compact JSON straight into a string, and reads one back through a checker
// that stops at the first fault. Read hands the text to Checker::Parse, whose helpers store one
// reason and return false or null, so a failure passes straight up. The result is filled while the
// checks run, and Read returns it only when the whole parse succeeded. RescaleScore uses both
// halves: it reads, divides and writes again.
void Append(std::string& out, int v) {
  // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room.
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendList(std::string& out, const std::vector<int>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    Append(out, list[i]);
  }
  out += ']';
}

// Checks a record, keeping the first reason it is refused.
struct Checker {
  std::string why;
  // May be null; pieces with unknown templates are then dropped without a message.
  std::vector<std::string>* skipped = nullptr;

  bool Bad(std::string reason) {
    why = std::move(reason);
    return false;
  }

  // An integer of 32 bits within [lo, hi).
  bool Int(const engine::Json& v, const std::string& what, long long lo, long long hi, int& out) {
    if (!v.is_number_integer()) return Bad(what + " is not an integer");
    // Unsigned values are bounded before the conversion below, because one above INT64_MAX does
    // not fit a long long.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT32_MAX))
      return Bad(what + " is outside 32 bits");
    long long n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return Bad(what + " is outside 32 bits");
    // The upper end is excluded: with 64 cells, 63 passes and 64 is refused. The score passes
    // INT64_MAX as hi, so only the 32-bit test above limits it from above.
    if (n < lo || n >= hi) return Bad(what + " " + std::to_string(n) + " is out of range");
    out = int(n);
    return true;
  }

  // The result points into doc and lasts only as long as it does. Null means the reason is already
  // set.
  const engine::Json* List(const engine::Json& doc, const char* name) {
    auto it = doc.find(name);
    if (it != doc.end() && it->is_array()) return &*it;
    Bad(std::string("\"") + name + (it == doc.end() ? "\" is missing" : "\" is not a list"));
    return nullptr;
  }

  bool Pieces(const engine::Json& list, const Limits& lim, std::vector<InfoBlockSave>& out) {
    if (!list.is_array()) return Bad("\"infoBlockSaves\" is not a list");
    if (list.size() > std::size_t(lim.slots)) return Bad("more pieces than slots");
    // A byte each: no bit-vector code in the web build.
    std::vector<std::uint8_t> used(std::size_t(lim.slots), 0);
    for (const engine::Json& p : list) {
      if (!p.is_object()) return Bad("a piece is not an object");
      for (const char* k : {"indexSpawn", "idPrefab", "idColor"})
        if (!p.contains(k)) return Bad(std::string("a piece has no \"") + k + "\"");
      InfoBlockSave b;
      if (!Int(p["indexSpawn"], "slot", 0, lim.slots, b.indexSpawn) ||
          !Int(p["idPrefab"], "template", 0, INT32_MAX, b.idPrefab) ||
          !Int(p["idColor"], "piece colour", 0, lim.colors, b.idColor))
        return false;
      if (used[std::size_t(b.indexSpawn)]) return Bad("slot " + std::to_string(b.indexSpawn) + " holds two pieces");
      // The slot is marked before the template is checked, so a skipped piece still holds its slot
      // and a second piece there refuses the whole record.
      used[std::size_t(b.indexSpawn)] = true;
      // A template this build does not have costs only that piece, not the whole game.
      if (b.idPrefab >= lim.templates) {
        if (skipped)
          skipped->push_back("the piece in slot " + std::to_string(b.indexSpawn) + " has template " +
                             std::to_string(b.idPrefab) + ", which does not exist; that piece is skipped");
        continue;
      }
      out.push_back(b);
    }
    return true;
  }

  bool Parse(const std::string& text, const Limits& lim, DataSaveGame& out) {
    if (text.size() > kMaxTextLength) return Bad("the record is " + std::to_string(text.size()) + " bytes long");
    engine::Json doc;
    std::string error;
    if (!engine::ParseJson(text, doc, &error)) return Bad("not JSON: " + error);
    if (!doc.is_object()) return Bad("not a JSON object");
    if (auto it = doc.find("score"); it != doc.end() && !Int(*it, "\"score\"", 0, INT64_MAX, out.score)) return false;
    // Earlier builds let scores run to 2^31-1: such a game is kept, at the one score bound.
    if (out.score > DataStatic::MAX_SCORE) out.score = DataStatic::MAX_SCORE;
    const engine::Json* map = List(doc, "dataMap");
    if (!map) return false;
    const engine::Json* color = List(doc, "dataColor");
    if (!color) return false;
    if (map->size() != color->size())
      return Bad("\"dataMap\" has " + std::to_string(map->size()) + " cells, \"dataColor\" " +
                 std::to_string(color->size()));
    if (map->size() > std::size_t(lim.cells)) return Bad("more cells than the board has");
    std::vector<std::uint8_t> seen(std::size_t(lim.cells), 0);
    for (std::size_t i = 0; i < map->size(); ++i) {
      int cell = 0, colour = 0;
      // The range must be checked before the next line, since cell indexes seen, which has
      // lim.cells entries. Cells may come in any order.
      if (!Int((*map)[i], "cell", 0, lim.cells, cell)) return false;
      if (seen[std::size_t(cell)]) return Bad("cell " + std::to_string(cell) + " is listed twice");
      seen[std::size_t(cell)] = true;
      if (!Int((*color)[i], "colour", 0, lim.colors, colour)) return false;
      out.dataMap.push_back(cell);
      out.dataColor.push_back(colour);
    }
    if (auto it = doc.find("infoBlockSaves"); it != doc.end()) return Pieces(*it, lim, out.infoBlockSaves);
    return true;
  }
};

}  // namespace

std::string Write(const DataSaveGame& data) {
  std::string out;
  // An estimate to avoid regrowing: 64 cells and three pieces give 64 + 6 * 128 + 48 * 3 = 976
  // bytes. Too low a guess would cost only a reallocation.
  out.reserve(64 + 6 * (data.dataMap.size() + data.dataColor.size()) + 48 * data.infoBlockSaves.size());
  out += "{\"score\":";
  Append(out, data.score);
  out += ",\"dataMap\":";
  AppendList(out, data.dataMap);
  out += ",\"dataColor\":";
  AppendList(out, data.dataColor);
  out += ",\"infoBlockSaves\":[";
  for (std::size_t i = 0; i < data.infoBlockSaves.size(); ++i) {
    const InfoBlockSave& b = data.infoBlockSaves[i];
    if (i) out += ',';
    out += "{\"indexSpawn\":";
    Append(out, b.indexSpawn);
    out += ",\"idPrefab\":";
    Append(out, b.idPrefab);
    out += ",\"idColor\":";
    Append(out, b.idColor);
    out += '}';
  }
  out += "]}";
  return out;
}

std::optional<DataSaveGame> Read(const std::string& text, const Limits& limits, std::string* why,
                                 std::vector<std::string>* skipped) {
  Checker check;
  check.skipped = skipped;
  DataSaveGame out;
  if (check.Parse(text, limits, out)) return out;
  if (why) *why = check.why;
  return std::nullopt;
}

// The default limits let through template ids this build may not have, so those pieces stay in the
// rewritten text. Members the reader does not know are lost, and a score above the bound is
// lowered to it before the division. A score of 1250 with divisor 100 becomes 12.
std::optional<std::string> RescaleScore(const std::string& keyMap, int divisor) {
  if (divisor == 0) return std::nullopt;
  std::optional<DataSaveGame> data = Read(keyMap, Limits{});
  if (!data) return std::nullopt;
  data->score /= divisor;
  return Write(*data);
}

}  // namespace SavedGame
