// Analytics events: until the local adapter exists they go to the log only.
#include "services/FirebaseAnalyticsHelper.h"

#include "engine/core/Log.h"

void FirebaseAnalyticsHelper::LogEvent(const std::string& eventName, const std::vector<Value>& args) {
  engine::Log::Info("analytics event " + eventName + " (" + std::to_string(args.size()) + " parameters)");
}

void FirebaseAnalyticsHelper::LogScreen(const std::string& screen) { engine::Log::Info("analytics screen " + screen); }
