// Analytics events: parameters named "Param0", "Param1", ... in order, sent through the
// installed analytics adapter. A failure is logged and the event dropped.
#include "services/FirebaseAnalyticsHelper.h"

#include <exception>

#include "engine/core/Log.h"
#include "services/AnalyticsService.h"
#include "services/ServiceHub.h"

void FirebaseAnalyticsHelper::LogEvent(const std::string& eventName, const std::vector<Value>& args) {
  try {
    std::vector<AnalyticsParameter> parameters;
    parameters.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      AnalyticsParameter p;
      p.name = "Param" + std::to_string(i);
      if (auto* n = std::get_if<std::int64_t>(&args[i])) p.value = *n;
      else p.value = std::get<std::string>(args[i]);
      parameters.push_back(std::move(p));
    }
    engine::Log::Info("analytics event " + eventName + " (" + std::to_string(parameters.size()) + " parameters)");
    if (AnalyticsService* service = ServiceHub::Analytics()) service->LogEvent(eventName, parameters);
  } catch (const std::exception& e) {
    engine::Log::Error("analytics event " + eventName + " not sent: " + e.what());
  } catch (...) {
    engine::Log::Error("analytics event " + eventName + " not sent");
  }
}

void FirebaseAnalyticsHelper::LogScreen(const std::string& screen) {
  try {
    if (AnalyticsService* service = ServiceHub::Analytics()) service->SetCurrentScreen(screen, screen);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("analytics screen not sent: ") + e.what());
  }
}
