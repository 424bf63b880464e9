// Progress files: the stored values as JSON behind a tag, the store's version and a check, so a
// cut-off copy, an edit or a file from a newer build is refused before anything changes.
#include "board/ProgressFile.h"

#include <algorithm>
#include <cstdint>

#include "board/DataStatic.h"
#include "board/StoreVersion.h"

using engine::Settings;

namespace {
constexpr const char* kTag = "BPP1.";
// Values that belong to this device, not to the player: they never leave it and stay on import.
const char* const kStaysHere[] = {"RemoteConfigFile", "HouseVideoSeconds"};
// The counts a lowering is judged by, and their bounds as the game reads them.
const struct {
  const char* key;
  int most;
} kCounts[] = {
    {"best_score", DataStatic::MAX_SCORE}, {"num_rotate", 99999}, {"stat_games", DataStatic::MAX_COUNT}};

bool StaysHere(const std::string& key) {
  for (const char* k : kStaysHere)
    if (key == k) return true;
  return false;
}

std::string Check(const std::string& s) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  std::string hex(8, '0');
  for (int i = 7; i >= 0; --i, h >>= 4) hex[size_t(i)] = "0123456789abcdef"[h & 15];
  return hex;
}

int IntOr(const ProgressFile::Values& v, const char* key, int fallback) {
  auto it = v.find(key);
  const int* i = it == v.end() ? nullptr : std::get_if<int>(&it->second);
  return i ? *i : fallback;
}

std::string StringOr(const ProgressFile::Values& v, const char* key) {
  auto it = v.find(key);
  const std::string* s = it == v.end() ? nullptr : std::get_if<std::string>(&it->second);
  return s ? *s : "";
}

bool Fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}
}  // namespace

ProgressSummary ProgressFile::Summarise(const Values& values) {
  ProgressSummary s;
  s.best = IntOr(values, "best_score", 0);
  s.rotators = IntOr(values, "num_rotate", 4);  // a new player's
  s.games = IntOr(values, "stat_games", 0);
  s.savedGame = !StringOr(values, "keyMap").empty();
  const std::string last = StringOr(values, "replay_last");
  if (!last.empty()) s.replays = 1 + static_cast<int>(std::count(last.begin(), last.end(), '\n'));
  return s;
}

std::string ProgressFile::Write() {
  Values moving;
  for (const auto& [key, value] : Settings::All())
    if (!StaysHere(key)) moving.emplace(key, value);
  moving[StoreVersion::KEY] = StoreVersion::kCurrent;
  const std::string body = std::to_string(StoreVersion::kCurrent) + ".";
  const std::string json = Settings::ToJson(moving);
  return kTag + body + Check(kTag + body + json) + "." + json;
}

std::optional<ProgressFile::Staged> ProgressFile::Read(const std::string& raw, std::string* why) {
  if (raw.size() > kMaxText) {
    Fail(why, "oversized: " + std::to_string(raw.size()) + " bytes, a progress file holds at most " +
                  std::to_string(kMaxText));
    return std::nullopt;
  }
  // A file saved by an editor may end in a newline or carry spaces around it.
  const size_t first = raw.find_first_not_of(" \t\r\n"), last = raw.find_last_not_of(" \t\r\n");
  const std::string text = first == std::string::npos ? "" : raw.substr(first, last - first + 1);
  if (text.rfind(kTag, 0) != 0) {
    Fail(why, text.empty() ? "truncated: the text is empty" : "malformed: this is not a progress file");
    return std::nullopt;
  }
  const size_t dot1 = text.find('.', 5), dot2 = dot1 == std::string::npos ? dot1 : text.find('.', dot1 + 1);
  if (dot2 == std::string::npos) {
    Fail(why, "truncated: the text ends before its check");
    return std::nullopt;
  }
  const std::string version = text.substr(5, dot1 - 5), check = text.substr(dot1 + 1, dot2 - dot1 - 1);
  if (version.empty() || version.size() > 6 || version.find_first_not_of("0123456789") != std::string::npos ||
      check.size() != 8) {
    Fail(why, "malformed: the version or the check is not readable");
    return std::nullopt;
  }
  int v = 0;
  for (char c : version) v = v * 10 + (c - '0');
  if (v > StoreVersion::kCurrent) {
    Fail(why, "from a newer version of the game (store version " + version + "; this one reads up to " +
                  std::to_string(StoreVersion::kCurrent) + ")");
    return std::nullopt;
  }
  const std::string json = text.substr(dot2 + 1);
  Staged staged;
  std::string bad;
  const bool parsed = Settings::FromJson(json, staged.values, &bad);
  if (Check(text.substr(0, dot1 + 1) + json) != check) {
    // Cut short, the JSON no longer closes; whole but different, it was edited.
    Fail(why,
         parsed ? "tampered: the check does not match the contents" : "truncated: the text is cut short");
    return std::nullopt;
  }
  if (!parsed) {
    Fail(why, "malformed: " + bad);
    return std::nullopt;
  }
  for (const auto& c : kCounts) {
    auto it = staged.values.find(c.key);
    if (it == staged.values.end()) continue;
    const int* n = std::get_if<int>(&it->second);
    if (!n || *n < 0 || *n > c.most) {
      Fail(why,
           std::string("malformed: \"") + c.key + "\" is not a count from 0 to " + std::to_string(c.most));
      return std::nullopt;
    }
  }
  for (auto it = staged.values.begin(); it != staged.values.end();)
    it = StaysHere(it->first) ? staged.values.erase(it) : std::next(it);
  if (Settings::ToJson(staged.values).size() > Settings::kMaxBytes) {
    Fail(why, "oversized: the progress would not fit in the store");
    return std::nullopt;
  }
  staged.before = Summarise(Settings::All());
  staged.after = Summarise(staged.values);
  return staged;
}

bool ProgressFile::Apply(const Staged& staged, std::string* why) {
  Values next = staged.values;
  for (const auto& [key, value] : Settings::All())
    if (StaysHere(key)) next[key] = value;
  std::string failed;
  if (!Settings::ReplaceAll(std::move(next), &failed)) return Fail(why, "it could not be saved: " + failed);
  return true;
}
