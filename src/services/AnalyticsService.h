// What the game needs from an analytics service: named events with ordered parameters,
// and the current screen.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"

struct AnalyticsParameter {
  std::string name;
  engine::Json value;  // a whole number or a text
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
  // The events an adapter keeps in memory, oldest first, as a JSON list text ("[]" if none).
  virtual std::string KeptEvents() const { return "[]"; }
};
