// The log: stderr echo plus a capped in-memory list that tests and the automation read.
#include "engine/core/Log.h"

#include <cstdio>
#ifdef BP_NO_FILE_SYSTEM
#include <unistd.h>
#endif

#include "engine/core/ThreadLock.h"

namespace engine {

namespace {
constexpr size_t kCap = 10000;
constexpr size_t kDropBatch = 1000;  // drop in batches so a chatty loop stays cheap

struct LogState {
  std::vector<LogLine> lines;
  size_t taken = 0;  // lines before this index were handed out by TakeNew
  int errors = 0;    // counted apart so dropped lines still count
  bool echo = true;
  ThreadLock mutex;  // the audio callback thread may log too
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
void Log::Info(const char* text) { Write(LogLevel::Info, text); }
void Log::Error(const char* text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  std::lock_guard<ThreadLock> lock(s.mutex);
  if (level == LogLevel::Error) ++s.errors;
  s.lines.push_back({level, text});
  if (s.echo) {
    std::string line = Format(s.lines.back());
    line += '\n';
#ifdef BP_NO_FILE_SYSTEM
    // Straight to the page's error print: the stdio stream code stays out of the download.
    (void)::write(2, line.data(), line.size());
#else
    std::fwrite(line.data(), 1, line.size(), stderr);
#endif
  }
  if (s.lines.size() > kCap) {
    s.lines.erase(s.lines.begin(), s.lines.begin() + kDropBatch);
    s.taken = s.taken > kDropBatch ? s.taken - kDropBatch : 0;
  }
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }

std::vector<LogLine> Log::TakeNew() {
  LogState& s = State();
  std::lock_guard<ThreadLock> lock(s.mutex);
  std::vector<LogLine> out(s.lines.begin() + static_cast<std::ptrdiff_t>(s.taken), s.lines.end());
  s.taken = s.lines.size();
  return out;
}

bool Log::Contains(const std::string& fragment) {
  std::lock_guard<ThreadLock> lock(State().mutex);
  for (const LogLine& l : State().lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::CountErrors() { return State().errors; }

void Log::Clear() {
  LogState& s = State();
  std::lock_guard<ThreadLock> lock(s.mutex);
  s.lines.clear();
  s.taken = 0;
  s.errors = 0;
}

void Log::SetEcho(bool toStderr) { State().echo = toStderr; }

std::string Log::Format(const LogLine& line) {
  switch (line.level) {
    case LogLevel::Info: return "INFO: " + line.text;
    case LogLevel::Warning: return "WARN: " + line.text;
    case LogLevel::Error: return "ERROR: " + line.text;
  }
  return line.text;
}

}  // namespace engine
