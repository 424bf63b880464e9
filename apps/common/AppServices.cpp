// The local adapters, installed for every run of the app (each test harness is one run).
#include "AppServices.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "services/ServiceHub.h"
#include "services/local/HouseVideoService.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalPush.h"
#include "services/StoredKeys.h"

AppServiceOptions& ServiceOptions() {
  static AppServiceOptions options;
  return options;
}

namespace {
// The folder of the stored settings file, where the events file sits beside it.
std::string DataFolder() {
  const std::string path = engine::Engine::GetPlatform().GetStorage().FilePath();
  if (path.empty()) return "";
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
}  // namespace

void InstallLocalServices() {
  ServiceHub::BeginRun();
  ServiceHub::SetRewardedVideo(std::make_unique<HouseVideoService>());
  const AppServiceOptions& o = ServiceOptions();
  LocalRemoteConfig::Source source = o.remoteSource;
  if (!source) {
    std::string path = o.remoteConfigPath.empty() ? StoredKeys::RemoteConfigFile.Get() : o.remoteConfigPath;
    source = LocalRemoteConfig::FileSource(path);
  }
  ServiceHub::SetRemoteConfig(std::make_unique<LocalRemoteConfig>(source));
  std::string folder = DataFolder();
  ServiceHub::SetAnalytics(std::make_unique<LocalAnalytics>(folder.empty() ? "" : folder + "/analytics.jsonl"));
  ServiceHub::SetPush(std::make_unique<LocalPush>());
}
