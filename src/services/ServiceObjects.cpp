// Builds the services' scene objects with their configured values.
#include "services/ServiceObjects.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "services/AdmobController.h"
#include "services/FirebaseRemote.h"
#include "services/PushNofication.h"

using engine::Json;
using engine::Log;

namespace {

// A missing key leaves `out` alone without a word; a present key of the wrong shape logs an error
// and also leaves it alone.
void ReadUnit(const Json& doc, const char* key, AdmobUnit& out) {
  if (!doc.contains(key)) return;
  const Json& u = doc[key];
  if (u.is_object() && u.contains("rewardedAdUnit") && u["rewardedAdUnit"].is_string())
    out.rewardedAdUnit = u["rewardedAdUnit"].get<std::string>();
  else
    Log::Error(std::string("services.json: ") + key + ".rewardedAdUnit is not a text; the default is used");
}

void Configure(AdmobController& ads) {
  // Set before the file is looked at, so every early return below still leaves both units named.
  ads.androidAdsUnit.rewardedAdUnit = ads.iosAdsUnit.rewardedAdUnit = "house_rotator";
  const std::string& dir = engine::Engine::Config().contentDir;
  auto bytes = engine::Engine::GetPlatform().ReadFile((dir.empty() ? std::string("content") : dir) + "/services.json");
  // No file is a normal case and logs nothing.
  if (!bytes) return;
  Json doc;
  std::string error;
  // The error text is empty when the file parses but its top level is, say, a list; the log then
  // says "not an object".
  if (!engine::ParseJson(std::string(bytes->begin(), bytes->end()), doc, &error) || !doc.is_object()) {
    Log::Error("services.json: " + (error.empty() ? std::string("not an object") : error) + "; defaults are used");
    return;
  }
  // From here each member stands alone: one of the wrong type is skipped silently and the others
  // still apply.
  if (doc.contains("useRewarded") && doc["useRewarded"].is_boolean()) ads.useRewarded = doc["useRewarded"].get<bool>();
  // A negative count is held at 0: -3 becomes 0.
  if (doc.contains("retryLoad") && doc["retryLoad"].is_number_integer())
    ads.retryLoad = std::max(0, doc["retryLoad"].get<int>());
  // Whole numbers count too, and anything under one second is raised to it: 0.2 becomes 1.
  if (doc.contains("watchdogSeconds") && doc["watchdogSeconds"].is_number())
    ads.watchdogSeconds = std::max(1.0f, doc["watchdogSeconds"].get<float>());
  ReadUnit(doc, "androidAdsUnit", ads.androidAdsUnit);
  ReadUnit(doc, "iosAdsUnit", ads.iosAdsUnit);
}

}  // namespace

void BuildServiceObjects(engine::Scene& scene) {
  // The ad controller comes first: the remote configuration's defaults are read from it.
  auto* ads = scene.CreateNode("AdmobController")->AddComponent<AdmobController>();
  // When a controller from an earlier load is still registered, the file is not read again and the
  // new copy keeps its built-in values.
  if (!AdmobController::Instance) Configure(*ads);
  scene.CreateNode("FirebaseRemote")->AddComponent<FirebaseRemote>();
  scene.CreateNode("PushNofication")->AddComponent<PushNofication>();
}
