# Rewarded video, remote configuration, analytics, retention tracking and push, with the
# local adapters we ship.
bp_sources(SERVICES_SOURCES services
  AdmobController.cpp FirebaseAnalyticsHelper.cpp FirebaseRemote.cpp FirebaseTrackingController.cpp
  GameClock.cpp LogText.cpp MainThreadQueue.cpp PushNofication.cpp ServiceHub.cpp ServiceNotice.cpp
  ReportObject.cpp ServiceObjects.cpp ServiceState.cpp StoredKey.cpp StoredKeys.cpp
  local/HouseVideoPanel.cpp local/HouseVideoService.cpp local/LocalAnalytics.cpp local/LocalRemoteConfig.cpp)
