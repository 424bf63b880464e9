// Records are one line each, so the last games are the lines of one stored string.
#include "board/ReplayStore.h"

// Keeps finished games as lines of one stored string, newest at the end, so a record's text must
// hold no newline. AddFinished reads the list back through Last, which drops lines that no longer
// parse, and so removes them from the store at the next write. An unreadable best counts as none,
// and the next finished game then takes its place whatever its score.
void ReplayStore::AddFinished(const ReplayRecord& record) {
  const std::string text = record.Write();
  std::vector<std::string> last = Last();
  last.push_back(text);
  if (last.size() > static_cast<size_t>(kKeep)) last.erase(last.begin(), last.end() - kKeep);
  std::string joined;
  for (const auto& t : last) joined += (joined.empty() ? "" : "\n") + t;
  StoredKeys::ReplayLast.Set(joined);
  auto best = Best();
  // A tie keeps the earlier game.
  if (!best || record.score > best->score) StoredKeys::ReplayBest.Set(text);
}

std::vector<std::string> ReplayStore::Last() {
  std::vector<std::string> out;
  const std::string all = StoredKeys::ReplayLast.Get();
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    // A damaged line is left out; the others stay watchable.
    std::string line = all.substr(start, end - start);
    if (ReplayRecord::Read(line, nullptr)) out.push_back(line);
    // Without a final newline, start becomes size + 1 here, which also ends the loop.
    start = end + 1;
  }
  if (out.size() > static_cast<size_t>(kKeep)) out.erase(out.begin(), out.end() - kKeep);
  return out;
}

std::optional<std::string> ReplayStore::BestText() {
  std::string text = StoredKeys::ReplayBest.Get();
  if (text.empty() || !ReplayRecord::Read(text, nullptr)) return std::nullopt;
  return text;
}

std::optional<ReplayRecord> ReplayStore::Best() {
  auto text = BestText();
  return text ? ReplayRecord::Read(*text, nullptr) : std::nullopt;
}

void ReplayStore::WriteCurrent(const std::string& text) {
  if (text.empty())
    StoredKeys::ReplayCurrent.Delete();
  else
    StoredKeys::ReplayCurrent.Set(text);
}

std::string ReplayStore::Current() { return StoredKeys::ReplayCurrent.Get(); }
