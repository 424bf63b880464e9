// The game's face to the analytics service: one call sends one named event. What sends it
// (a local JSON-lines log today) sits behind this class, so callers never change.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"

class FirebaseAnalyticsHelper {
 public:
  using Value = engine::Json;  // a whole number or a text
  // Parameters are named "Param0", "Param1", ... in the order given.
  static void LogEvent(const std::string& eventName, const std::vector<Value>& args = {});
  static void LogScreen(const std::string& screen);
};
