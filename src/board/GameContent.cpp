// Content files of the board: reading, checking, and the one clear error for a bad file.
#include "board/GameContent.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;

// Reads the board's content files through the platform and turns their JSON into data. Pieces are
// strict: the first fault ends the reading and is returned as an error that begins with the file's
// path. The layout is lenient: a bad entry is logged and its default stays. The sheet is kept in a
// static together with the texts it was read from, so LoadSheet can skip the parsing when nothing
// has changed.
std::string GameContent::PathOf(std::string_view fileName) {
  const std::string& dir = Engine::Config().contentDir;
  std::string path = dir.empty() ? std::string("content") : dir;
  path += '/';
  path += fileName;
  return path;
}

// A missing file gives nullopt, while an empty one gives an empty string; the loaders report only
// the first as missing.
std::optional<std::string> GameContent::ReadText(std::string_view fileName) {
  auto bytes = Engine::GetPlatform().ReadFile(PathOf(fileName));
  if (!bytes) return std::nullopt;
  // In one block: a copy through unsigned-char iterators goes byte by byte.
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

namespace {
// Appends the ids of one list to `out`, accepting 0 to count - 1. Repeated ids are kept. On
// failure `fault` says why, without the file name, which ParsePieces adds.
bool ReadIdList(const Json& doc, const char* key, int count, bool mustHave, std::vector<int>& out, std::string& fault) {
  if (!doc.contains(key)) {
    if (mustHave) fault = std::string("the list \"") + key + "\" is missing";
    // A missing optional list is no fault: `out` stays empty and the reading goes on.
    return !mustHave;
  }
  const Json& list = doc[key];
  if (!list.is_array()) {
    fault = std::string("\"") + key + "\" is not a list";
    return false;
  }
  if (mustHave && list.empty()) {
    fault = std::string("the list \"") + key + "\" is empty";
    return false;
  }
  for (const Json& v : list) {
    // The type test comes first, so the value is read as an int only when it is an integer.
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() >= count) {
      fault = std::string("\"") + key + "\" names " + v.dump() + ", which is not a template id";
      return false;
    }
    out.push_back(v.get<int>());
  }
  return true;
}
}  // namespace

// `out` is emptied first and filled as the reading goes, so after a false return it can hold the
// templates before the fault. Use it only when this returns true.
bool GameContent::ParsePieces(const std::string& text, const std::string& fileName, PieceSetData& out, std::string& error) {
  out = PieceSetData{};
  auto fail = [&](const std::string& fault) {
    error = fileName + ": " + fault;
    return false;
  };
  Json doc;
  std::string parseError;
  if (!ParseJson(text, doc, &parseError)) return fail("not valid JSON (" + parseError + ")");
  if (!doc.is_object()) return fail("the file is not a JSON object");
  if (!doc.contains("templates") || !doc["templates"].is_array()) return fail("the list \"templates\" is missing");
  const Json& templates = doc["templates"];
  if (templates.empty()) return fail("the list \"templates\" is empty");
  int position = 0;
  for (const Json& t : templates) {
    PieceTemplateData d;
    if (!t.is_object()) return fail("template " + std::to_string(position) + " is not an object");
    if (!t.contains("id") || !t["id"].is_number_integer())
      return fail("template " + std::to_string(position) + " has no integer id");
    d.id = t["id"].get<int>();
    // Ids serve as indexes: Dealer::Shape looks up its list by id, so three templates must carry
    // 0, 1 and 2 in that order.
    if (d.id != position)
      return fail("ids must equal positions: template " + std::to_string(position) + " has id " + std::to_string(d.id));
    if (t.contains("name") && t["name"].is_string()) d.name = t["name"].get<std::string>();
    if (t.contains("hard") && t["hard"].is_boolean()) d.hard = t["hard"].get<bool>();
    if (!t.contains("cells") || !t["cells"].is_array() || t["cells"].empty())
      return fail("template " + std::to_string(position) + " has no cells");
    const Json& cells = t["cells"];
    for (size_t i = 0; i < cells.size(); ++i) {
      const Json& c = cells[i];
      if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer())
        return fail("template " + std::to_string(position) + " has a cell that is not [x, y]");
      int x = c[0].get<int>(), y = c[1].get<int>();
      // A piece has a handful of cells: the ones read before are the set to look in.
      bool twice = false;
      // The earlier cells have already passed the [x, y] check above, so reading their numbers
      // here needs no further test.
      for (size_t j = 0; j < i; ++j)
        twice = twice || (cells[j][0].get<int>() == x && cells[j][1].get<int>() == y);
      if (twice)
        return fail("template " + std::to_string(position) + " lists the cell [" + std::to_string(x) + ", " +
                    std::to_string(y) + "] twice");
      // File order matters, because BoardModel::ShapeOf measures every step from the first cell.
      d.cells.push_back(Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
    out.all.push_back(std::move(d));
    ++position;
  }
  // The lists are read after all the templates because their ids are checked against this count.
  int count = static_cast<int>(out.all.size());
  std::string fault;
  // The chain stops at the first list that fails, so `fault` describes that one.
  if (!ReadIdList(doc, "easy", count, true, out.easy, fault) || !ReadIdList(doc, "normal", count, true, out.normal, fault) ||
      !ReadIdList(doc, "hard", count, true, out.hard, fault) ||
      !ReadIdList(doc, "idNoneRotation", count, false, out.idNoneRotation, fault) ||
      !ReadIdList(doc, "idRotaTion2", count, false, out.idRotaTion2, fault))
    return fail(fault);
  return true;
}

bool GameContent::LoadPieces(PieceSetData& out, std::string& error) {
  std::string path = PathOf("pieces.json");
  auto text = ReadText("pieces.json");
  if (!text) {
    error = path + ": the file is missing";
    return false;
  }
  return ParsePieces(*text, path, out, error);
}

namespace {
// A missing key keeps the default silently; a malformed value keeps it too, but is logged.
// ReadFloat and ReadStrings follow the same rule.
void ReadVec2(const Json& doc, const char* key, Vec2& out, const std::string& file) {
  if (!doc.contains(key)) return;
  const Json& v = doc[key];
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    out = Vec2(v[0].get<float>(), v[1].get<float>());
  else
    Log::Error(file + ": \"" + key + "\" is not [x, y]; the default is used");
}
void ReadFloat(const Json& doc, const char* key, float& out, const std::string& file) {
  if (!doc.contains(key)) return;
  if (doc[key].is_number())
    out = doc[key].get<float>();
  else
    Log::Error(file + ": \"" + key + "\" is not a number; the default is used");
}
// Takes the list whole or not at all, and more names than `need` are welcome.
void ReadStrings(const Json& doc, const char* key, size_t need, std::vector<std::string>& out, const std::string& file) {
  if (!doc.contains(key)) return;
  const Json& v = doc[key];
  std::vector<std::string> got;
  if (v.is_array())
    for (const Json& s : v)
      if (s.is_string()) got.push_back(s.get<std::string>());
  // Entries that are not strings were skipped above, so a size difference reveals them: four
  // entries with one number among them give 3 against 4.
  if (!v.is_array() || got.size() != v.size() || got.size() < need) {
    Log::Error(file + ": \"" + key + "\" needs " + std::to_string(need) + " names; the default is used");
    return;
  }
  out = got;
}
}  // namespace

// `out` must already hold the defaults, since only sound entries overwrite it. A fault in one
// entry does not stop the others from being read.
void GameContent::ParseLayout(const std::string& text, const std::string& fileName, GameLayoutData& out) {
  Json doc;
  std::string parseError;
  if (!ParseJson(text, doc, &parseError)) {
    Log::Error(fileName + ": not valid JSON (" + parseError + "); the default layout is used");
    return;
  }
  if (!doc.is_object()) {
    Log::Error(fileName + ": not a JSON object; the default layout is used");
    return;
  }
  ReadVec2(doc, "boardCenter", out.boardCenter, fileName);
  ReadFloat(doc, "boardPanelSize", out.boardPanelSize, fileName);
  if (doc.contains("slots")) {
    const Json& s = doc["slots"];
    // Collected aside so that one bad position keeps all three defaults: [[0, 0], [1], [2, 0]]
    // yields only two and is refused.
    std::vector<Vec2> slots;
    if (s.is_array() && s.size() == 3)
      for (const Json& p : s)
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
          slots.push_back(Vec2(p[0].get<float>(), p[1].get<float>()));
    if (slots.size() == 3)
      out.slots = slots;
    else
      Log::Error(fileName + ": \"slots\" needs three [x, y] positions; the default is used");
  }
  ReadVec2(doc, "slotSize", out.slotSize, fileName);
  ReadVec2(doc, "scoreLabel", out.scoreLabel, fileName);
  ReadFloat(doc, "scoreFontSize", out.scoreFontSize, fileName);
  ReadVec2(doc, "bestLabel", out.bestLabel, fileName);
  ReadFloat(doc, "bestFontSize", out.bestFontSize, fileName);
  ReadVec2(doc, "rotateButton", out.rotateButton, fileName);
  ReadStrings(doc, "cellSprites", 3, out.cellSprites, fileName);
  ReadStrings(doc, "colorScore", 1, out.colorScore, fileName);
  ReadStrings(doc, "bonusImages", 4, out.bonusImages, fileName);
  ReadStrings(doc, "bonusWords", 4, out.bonusWords, fileName);
  ReadFloat(doc, "distanceBonusFxText", out.distanceBonusFxText, fileName);
  ReadVec2(doc, "breakForce", out.breakForce, fileName);
  ReadFloat(doc, "breakTorque", out.breakTorque, fileName);
  ReadFloat(doc, "breakLifeTime", out.breakLifeTime, fileName);
  ReadFloat(doc, "scoreLifeTime", out.scoreLifeTime, fileName);
  ReadFloat(doc, "bonusLifeTime", out.bonusLifeTime, fileName);
  ReadFloat(doc, "zoneHalfWidth", out.zoneHalfWidth, fileName);
  ReadFloat(doc, "zoneHalfHeight", out.zoneHalfHeight, fileName);
  // Passed on as raw JSON without a check here. Moving it out is fine because `doc` is local and
  // not read again.
  if (auto fit = doc.find("screenFit"); fit != doc.end()) out.screenFit = std::move(*fit);
}

GameLayoutData GameContent::LoadLayout() {
  GameLayoutData layout;
  auto text = ReadText("layout.json");
  if (!text) {
    Log::Error(PathOf("layout.json") + ": the file is missing; the default layout is used");
    return layout;
  }
  ParseLayout(*text, PathOf("layout.json"), layout);
  return layout;
}

namespace {
// One sheet, made on first use. Sheet() hands out a reference to this same object, so its holders
// see whatever the next LoadSheet puts there.
engine::SceneSheet& SheetStore() {
  static engine::SceneSheet sheet;
  return sheet;
}
// The sheet's files as the stored sheet last read them whole and sound: while every text
// stays the same, a scene built again (home, an import) keeps that sheet and parses nothing.
std::vector<std::string>& SheetTexts() {
  static std::vector<std::string> texts;
  return texts;
}
}  // namespace

// Reads every text before touching the stored sheet, then either keeps that sheet or replaces it
// with `prepared` and parses the files into it in kSheetFiles order.
bool GameContent::LoadSheet(SceneSheet prepared, std::string& error) {
  SceneSheet& sheet = SheetStore();
  std::vector<std::string>& kept = SheetTexts();
  // Each file's path, then its text; a missing file is named where the reading reaches it.
  std::vector<std::string> now;
  // Paths sit at even indexes and texts at odd ones; if the third file is the first one missing,
  // this becomes 4.
  std::size_t missing = std::string::npos;  // the first missing file's path, in `now`
  for (const char* file : kSheetFiles) {
    now.push_back(PathOf(file));
    auto text = ReadText(file);
    if (!text && missing == std::string::npos) missing = now.size() - 1;
    now.push_back(text ? std::move(*text) : std::string());
  }
  // Equal texts are not enough: the kinds must match too, or the stored sheet would not answer to
  // what `prepared` asks for.
  if (missing == std::string::npos && now == kept && sheet.SameKinds(prepared)) return true;
  // Forgotten before parsing and stored again only at the end, so a failed load is never taken for
  // a sound one and the next call parses afresh.
  kept.clear();
  sheet = std::move(prepared);
  // Files ahead of a missing one are still parsed, so a fault in one of them is reported first.
  for (std::size_t i = 0; i < now.size(); i += 2) {
    if (i == missing) {
      sheet.Clear();  // what the files before it added goes too: stand-ins throughout
      error = now[i] + ": the file is missing";
      return false;
    }
    if (!sheet.Parse(now[i + 1], now[i], error)) return false;
  }
  kept = std::move(now);
  return true;
}

// Drops only the remembered texts; the sheet itself stays usable until the next LoadSheet, which
// then has to parse.
void GameContent::ForgetParsed() { SheetTexts().clear(); }

const SceneSheet& GameContent::Sheet() { return SheetStore(); }
