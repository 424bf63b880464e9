// Progress files: the stored values as JSON behind a tag, the store's version and a check, so a
// cut-off copy, an edit or a file from a newer build is refused before anything changes.
#include "board/ProgressFile.h"

#include <algorithm>
#include <cstdint>

#include "board/RecordText.h"
#include "board/StoreVersion.h"
#include "services/StoredKeys.h"

using engine::Settings;

namespace {
constexpr const char* kTag = "BPP1.";
// Values that belong to this device, not to the player: they never leave it and stay on import.
const StoredKey* const kStaysHere[] = {&StoredKeys::RemoteConfigFile, &StoredKeys::HouseVideoSeconds};
// The counts a lowering is judged by, and their bounds as the game reads them.
const StoredInt* const kCounts[] = {&StoredKeys::BestScore, &StoredKeys::NumRotate, &StoredKeys::StatGames};

void LeaveOutDeviceValues(ProgressFile::Values& values) {
  for (const StoredKey* k : kStaysHere) values.erase(k->name);
}

// The check: FNV-1a of what stands before it and of the values, as 8 hex digits.
std::string Check(std::string_view head, std::string_view json) {
  std::string signed_(head);
  signed_ += json;
  std::string hex;
  RecordText::AppendHex(hex, RecordText::Fnv1a(signed_), 8);
  return hex;
}

int IntOr(const ProgressFile::Values& v, const StoredInt& key) {
  auto it = v.find(key.name);
  const int* i = it == v.end() ? nullptr : std::get_if<int>(&it->second);
  return i ? *i : key.intDefault;
}

std::string StringOr(const ProgressFile::Values& v, const StoredText& key) {
  auto it = v.find(key.name);
  const std::string* s = it == v.end() ? nullptr : std::get_if<std::string>(&it->second);
  return s ? *s : "";
}

}  // namespace

ProgressSummary ProgressFile::Summarise(const Values& values) {
  ProgressSummary s;
  s.best = IntOr(values, StoredKeys::BestScore);
  s.rotators = IntOr(values, StoredKeys::NumRotate);  // a new player's when absent
  s.games = IntOr(values, StoredKeys::StatGames);
  s.savedGame = !StringOr(values, StoredKeys::KeyMap).empty();
  const std::string last = StringOr(values, StoredKeys::ReplayLast);
  if (!last.empty()) s.replays = 1 + static_cast<int>(std::count(last.begin(), last.end(), '\n'));
  return s;
}

std::string ProgressFile::Write() {
  Values moving = Settings::All();
  LeaveOutDeviceValues(moving);
  moving[StoreVersion::KEY] = StoreVersion::kCurrent;
  const std::string head = RecordText::Join({kTag, StoreVersion::kCurrent, "."});
  const std::string json = Settings::ToJson(moving);
  return RecordText::Join({head, Check(head, json), ".", json});
}

std::optional<ProgressFile::Staged> ProgressFile::Read(const std::string& raw, std::string* why) {
  std::string local;
  std::string& w = why ? *why : local;
  auto fail = [&w](std::initializer_list<RecordText::Piece> reason) {
    w = RecordText::Join(reason);
    return std::nullopt;
  };
  if (raw.size() > kMaxText)
    return fail({"oversized: ", raw.size(), " bytes, a progress file holds at most ", kMaxText});
  // A file saved by an editor may end in a newline or carry spaces around it.
  const std::string_view text = RecordText::Trim(raw);
  if (text.substr(0, 5) != kTag)
    return fail({text.empty() ? "truncated: the text is empty" : "malformed: this is not a progress file"});
  const size_t dot1 = text.find('.', 5),
               dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return fail({"truncated: the text ends before its check"});
  const std::string_view version = text.substr(5, dot1 - 5), check = text.substr(dot1 + 1, dot2 - dot1 - 1);
  if (version.empty() || version.size() > 6 ||
      version.find_first_not_of("0123456789") != std::string_view::npos || check.size() != 8)
    return fail({"malformed: the version or the check is not readable"});
  int v = 0;
  for (char c : version) v = v * 10 + (c - '0');
  if (v > StoreVersion::kCurrent)
    return fail({"from a newer version of the game (store version ", version, "; this one reads up to ",
                 StoreVersion::kCurrent, ")"});
  const std::string_view json = text.substr(dot2 + 1);
  Staged staged;
  std::string bad;
  const bool parsed = Settings::FromJson(std::string(json), staged.values, &bad);
  // Cut short, the JSON no longer closes; whole but different, it was edited.
  if (Check(text.substr(0, dot1 + 1), json) != check)
    return fail(
        {parsed ? "tampered: the check does not match the contents" : "truncated: the text is cut short"});
  if (!parsed) return fail({"malformed: ", bad});
  for (const StoredInt* c : kCounts) {
    auto it = staged.values.find(c->name);
    if (it == staged.values.end()) continue;
    const int* n = std::get_if<int>(&it->second);
    if (!n || *n < c->lo || *n > c->hi)
      return fail({"malformed: \"", c->name, "\" is not a count from ", c->lo, " to ", c->hi});
  }
  LeaveOutDeviceValues(staged.values);
  if (Settings::ToJson(staged.values).size() > Settings::kMaxBytes)
    return fail({"oversized: the progress would not fit in the store"});
  staged.before = Summarise(Settings::All());
  staged.after = Summarise(staged.values);
  return staged;
}

bool ProgressFile::Apply(const Staged& staged, std::string* why) {
  Values next = staged.values;
  const auto& here = Settings::All();
  for (const StoredKey* k : kStaysHere)
    if (auto it = here.find(k->name); it != here.end()) next[it->first] = it->second;
  std::string failed;
  if (Settings::ReplaceAll(std::move(next), &failed)) return true;
  if (why) *why = "it could not be saved: " + failed;
  return false;
}
