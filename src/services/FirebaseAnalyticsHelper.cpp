// Analytics events: parameters named "Param0", "Param1", ... in order, sent through the
// installed analytics adapter. A failure is logged and the event dropped.
#include "services/FirebaseAnalyticsHelper.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "services/AnalyticsService.h"
#include "services/ServiceHub.h"

void FirebaseAnalyticsHelper::LogEvent(const std::string& eventName, const std::vector<Value>& args) {
  std::vector<AnalyticsParameter> parameters;
  parameters.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    AnalyticsParameter p;
    p.name = "Param" + std::to_string(i);
    p.value = args[i];
    parameters.push_back(std::move(p));
  }
  engine::Log::Info("analytics event " + eventName + " (" + std::to_string(parameters.size()) + " parameters)");
  AnalyticsService* service = ServiceHub::Analytics();
  if (!service) return;
  engine::Guarded(("analytics event " + eventName).c_str(), [&] { service->LogEvent(eventName, parameters); });
}

void FirebaseAnalyticsHelper::LogScreen(const std::string& screen) {
  if (AnalyticsService* service = ServiceHub::Analytics())
    engine::Guarded("analytics screen", [&] { service->SetCurrentScreen(screen, screen); });
}
