// Web adapters: a same-origin fetch of the remote configuration, and events() for the hook.
#include "WebServices.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "AppServices.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "services/ServiceHub.h"
#include "services/local/LocalAnalytics.h"
#include "services/StoredKeys.h"

// Fetches `address` only when it resolves to this page's origin; answers through
// bp_web_remote_answer, later, on the main thread.
EM_JS(void, bp_remote_fetch, (const char* address, int maxBytes), {
  function copy(s) {
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
  function answer(ok, text, reason) {
    var t = copy(text), r = copy(reason);
    Module["_bp_web_remote_answer"](ok, t, r);
    _free(t);
    _free(r);
  }
  var url;
  try { url = new URL(UTF8ToString(address), location.href); } catch (e) { return answer(0, "", "BadAddress"); }
  if (url.origin !== location.origin) return answer(0, "", "NotSameOrigin");
  fetch(url.href, { credentials: "same-origin", cache: "no-store", redirect: "error" })
    .then(function (r) {
      if (!r.ok) throw new Error("HTTP" + r.status);
      return r.text();
    })
    .then(function (text) {
      if (text.length > maxBytes) answer(0, "", "TooLarge");
      else answer(1, text, "");
    })
    .catch(function (e) { answer(0, "", String(e && e.message || "FetchFailed").replace(/[^A-Za-z0-9]/g, "")); });
});

namespace {
LocalRemoteConfig::Answer gPending;
}

extern "C" EMSCRIPTEN_KEEPALIVE void bp_web_remote_answer(int ok, const char* text, const char* reason) {
  auto answer = std::move(gPending);
  gPending = nullptr;
  if (answer) answer(ok != 0, text ? text : "", reason ? reason : "");
}

// Every analytics event this page has kept, oldest first (the hook's events()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_hook_events() {
  static std::string s;
  AnalyticsService* analytics = ServiceHub::Analytics();
  s = analytics ? analytics->KeptEvents() : "[]";
  return s.c_str();
}

void ConfigureWebServices() {
  std::string address = StoredKeys::RemoteConfigFile.Get();
  if (address.empty()) return;
  ServiceOptions().remoteSource = [address](LocalRemoteConfig::Answer answer) {
    gPending = std::move(answer);
    bp_remote_fetch(address.c_str(), static_cast<int>(LocalRemoteConfig::kMaxBytes));
  };
}
