// Log with levels. Lines go to stderr and to an in-memory list that tests and tools read.
#pragma once
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);  // printed as "ERROR: text"
  // For fixed texts: the line's string is made here, not at each call site.
  static void Info(const char* text);
  static void Error(const char* text);
  static void Write(LogLevel level, const std::string& text);

  static const std::vector<LogLine>& Lines();
  // Lines written since the last call (for the automation protocol's "log" op).
  static std::vector<LogLine> TakeNew();
  static bool Contains(const std::string& fragment);
  static int CountErrors();
  static void Clear();
  static void SetEcho(bool toStderr);
  static std::string Format(const LogLine& line);  // "INFO: x" / "WARN: x" / "ERROR: x"
};

}  // namespace engine
