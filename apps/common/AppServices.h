// Picks the adapters behind the game's outside services. Every target gets the local ones
// (house video, JSON remote configuration, JSON-lines analytics, logged push); an app may
// name the remote configuration's source first.
#pragma once
#include <string>

#include "services/local/LocalRemoteConfig.h"

struct AppServiceOptions {
  // The remote configuration file (--remote-config); empty: the stored setting
  // "RemoteConfigFile", else no source at all.
  std::string remoteConfigPath;
  // Set by the web app: fetches its same-origin address instead of reading a file.
  LocalRemoteConfig::Source remoteSource;
};
AppServiceOptions& ServiceOptions();

// Installs the adapters and begins a run of the services. Called with the app's scenes.
void InstallLocalServices();
