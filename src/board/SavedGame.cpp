// The saved game's writer (by hand: the stored form is fixed to the byte) and its checked reader.
#include "board/SavedGame.h"

#include <charconv>
#include <cstdint>

#include "engine/core/Json.h"

namespace SavedGame {

namespace {

void Append(std::string& out, int v) {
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

struct Bad {
  std::string why;
};

// An integer of 32 bits within [lo, hi).
int Int(const engine::Json& v, const std::string& what, long long lo, long long hi) {
  if (!v.is_number_integer()) throw Bad{what + " is not an integer"};
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT32_MAX))
    throw Bad{what + " is outside 32 bits"};
  long long n = v.get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) throw Bad{what + " is outside 32 bits"};
  if (n < lo || n >= hi) throw Bad{what + " " + std::to_string(n) + " is out of range"};
  return int(n);
}

const engine::Json& List(const engine::Json& doc, const char* name) {
  auto it = doc.find(name);
  if (it == doc.end()) throw Bad{std::string("\"") + name + "\" is missing"};
  if (!it->is_array()) throw Bad{std::string("\"") + name + "\" is not a list"};
  return *it;
}

DataSaveGame Parse(const std::string& text, const Limits& lim) {
  if (text.size() > kMaxTextLength) throw Bad{"the record is " + std::to_string(text.size()) + " bytes long"};
  engine::Json doc;
  std::string error;
  if (!engine::ParseJson(text, doc, &error)) throw Bad{"not JSON: " + error};
  if (!doc.is_object()) throw Bad{"not a JSON object"};
  DataSaveGame out;
  if (auto it = doc.find("score"); it != doc.end()) out.score = Int(*it, "\"score\"", 0, INT64_MAX);
  const engine::Json& map = List(doc, "dataMap");
  const engine::Json& color = List(doc, "dataColor");
  if (map.size() != color.size())
    throw Bad{"\"dataMap\" has " + std::to_string(map.size()) + " cells, \"dataColor\" " +
              std::to_string(color.size())};
  if (map.size() > std::size_t(lim.cells)) throw Bad{"more cells than the board has"};
  std::vector<bool> seen(std::size_t(lim.cells), false);
  for (std::size_t i = 0; i < map.size(); ++i) {
    int cell = Int(map[i], "cell", 0, lim.cells);
    if (seen[std::size_t(cell)]) throw Bad{"cell " + std::to_string(cell) + " is listed twice"};
    seen[std::size_t(cell)] = true;
    out.dataMap.push_back(cell);
    out.dataColor.push_back(Int(color[i], "colour", 0, lim.colors));
  }
  if (auto it = doc.find("infoBlockSaves"); it != doc.end()) {
    if (!it->is_array()) throw Bad{"\"infoBlockSaves\" is not a list"};
    if (it->size() > std::size_t(lim.slots)) throw Bad{"more pieces than slots"};
    std::vector<bool> used(std::size_t(lim.slots), false);
    for (const engine::Json& p : *it) {
      if (!p.is_object()) throw Bad{"a piece is not an object"};
      for (const char* k : {"indexSpawn", "idPrefab", "idColor"})
        if (!p.contains(k)) throw Bad{std::string("a piece has no \"") + k + "\""};
      InfoBlockSave b;
      b.indexSpawn = Int(p["indexSpawn"], "slot", 0, lim.slots);
      b.idPrefab = Int(p["idPrefab"], "template", 0, lim.templates);
      b.idColor = Int(p["idColor"], "piece colour", 0, lim.colors);
      if (used[std::size_t(b.indexSpawn)]) throw Bad{"slot " + std::to_string(b.indexSpawn) + " holds two pieces"};
      used[std::size_t(b.indexSpawn)] = true;
      out.infoBlockSaves.push_back(b);
    }
  }
  return out;
}

}  // namespace

std::string Write(const DataSaveGame& data) {
  std::string out;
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

std::optional<DataSaveGame> Read(const std::string& text, const Limits& limits, std::string* why) {
  try {
    return Parse(text, limits);
  } catch (const Bad& bad) {
    if (why) *why = bad.why;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
  }
  return std::nullopt;
}

std::optional<std::string> RescaleScore(const std::string& keyMap, int divisor) {
  if (divisor == 0) return std::nullopt;
  std::optional<DataSaveGame> data = Read(keyMap, Limits{});
  if (!data) return std::nullopt;
  data->score /= divisor;
  return Write(*data);
}

}  // namespace SavedGame
