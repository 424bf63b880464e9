// The local analytics adapter: each event as one JSON line appended to a file in the data
// folder (none on the web), and the recent ones kept in memory for tests and the page hook.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "services/AnalyticsService.h"

class LocalAnalytics : public AnalyticsService {
 public:
  static constexpr std::size_t kKept = 500;

  // An empty path keeps events in memory only.
  explicit LocalAnalytics(std::string filePath) : path_(std::move(filePath)) {}

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

  // {"name":..., "params":{...}, "time":...} of each event, oldest first.
  engine::Json All() const;
  std::string KeptEvents() const override { return All().dump(); }
  engine::Json TakeNew();  // the events since the last call
  const std::string& Path() const { return path_; }

 private:
  void Record(engine::Json line);
  std::string path_;
  bool fileFailed_ = false;
  std::vector<engine::Json> kept_;
  std::size_t unread_ = 0;
};
