// The game's face to the analytics service: one call sends one named event. What sends it
// (a local JSON-lines log today) sits behind this class, so callers never change.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class FirebaseAnalyticsHelper {
 public:
  using Value = std::variant<std::int64_t, std::string>;
  // Parameters are named "Param0", "Param1", ... in the order given.
  static void LogEvent(const std::string& eventName, const std::vector<Value>& args = {});
  static void LogScreen(const std::string& screen);
};
