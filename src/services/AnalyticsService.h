// What the game needs from an analytics service: named events with ordered parameters,
// and the current screen.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, std::string> value;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
  // The events an adapter keeps in memory, oldest first, as a JSON list text ("[]" if none).
  virtual std::string KeptEvents() const { return "[]"; }
};
