// Analytics events as JSON lines. A file that cannot be written costs one logged error;
// the events then stay in memory only.
#include "services/local/LocalAnalytics.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "services/GameClock.h"

// Turns each event or screen change into a JSON object and passes it to Record, which appends it
// to the file as one line and keeps it in kept_. The count unread_ marks how many entries at the
// end of kept_ TakeNew has not handed out yet. Both readers share that list: All copies the whole
// of it, TakeNew only the unread tail.
void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  engine::Json params = engine::Json::object();
  for (const auto& p : parameters) params[p.name] = p.value;
  Record({{"time", FormatIsoInstant(GameClock::NowUtc())}, {"name", name}, {"params", params}});
}

void LocalAnalytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  Record({{"time", FormatIsoInstant(GameClock::NowUtc())},
          {"screen", screenName},
          {"class", screenClass}});
}

void LocalAnalytics::Record(engine::Json line) {
  if (!path_.empty() && !fileFailed_) {
#ifdef BP_NO_FILE_SYSTEM
    const bool ok = false;  // a page has no files to append to
#else
    std::string text = engine::DumpJson(line) + "\n";
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered text may reach the file only on closing, so a failed fclose counts as a failed
    // write.
    if (f && std::fclose(f) != 0) ok = false;
#endif
    if (!ok) {
      fileFailed_ = true;
      engine::Log::Error("analytics: cannot write " + path_ + "; events are kept in memory only");
    }
  }
  kept_.push_back(std::move(line));
  ++unread_;
  if (kept_.size() > kKept) kept_.erase(kept_.begin());
  // Dropping an unread entry must lower the count too: with 501 unread, 500 remain. Otherwise size
  // minus unread_ in TakeNew would wrap below zero.
  if (unread_ > kept_.size()) unread_ = kept_.size();
}

engine::Json LocalAnalytics::All() const {
  engine::Json out = engine::Json::array();
  for (const auto& e : kept_) out.push_back(e);
  return out;
}

engine::Json LocalAnalytics::TakeNew() {
  engine::Json out = engine::Json::array();
  for (size_t i = kept_.size() - unread_; i < kept_.size(); ++i) out.push_back(kept_[i]);
  unread_ = 0;
  return out;
}
