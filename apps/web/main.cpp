// The web build's entry: wires the browser backend, picks the scene from the page address
// (?scene=, ?seed=) and hands the loop to the browser.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "AppScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/web/WebPlatform.h"

#if __has_include("board/GameStateReport.h") && !defined(BP_WEB_DEMO_ONLY)
#include "WebServices.h"
#include "board/GameStateReport.h"
#define BP_HAS_STATE_REPORT 1
#endif

// The value of one query parameter of the page address ("" when absent).
EM_JS(char*, bp_query_param, (const char* name), {
  var v = "";
  try { v = new URLSearchParams(location.search).get(UTF8ToString(name)) || ""; } catch (e) {}
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

EM_JS(void, bp_report_failure, (const char* text), {
  try { if (Module["bpFailed"]) Module["bpFailed"](UTF8ToString(text)); } catch (e) {}
});

namespace {

std::string QueryParam(const char* name) {
  char* p = bp_query_param(name);
  std::string s(p ? p : "");
  std::free(p);
  return s;
}

// The platform outlives main(): the browser keeps calling it after main returns.
engine::WebPlatform* gPlatform = nullptr;

}  // namespace

int main() {
  gPlatform = new engine::WebPlatform();
  engine::WebPlatform& platform = *gPlatform;
  if (!platform.CreateContext()) {
    bp_report_failure("This browser cannot draw the game (WebGL is off or missing).");
    return 0;
  }

  engine::EngineConfig config;
  std::string seed = QueryParam("seed");
  if (!seed.empty()) config.seed = std::strtoull(seed.c_str(), nullptr, 10);
  config.contentDir = "/content";
  config.assetsDir = "/assets";
  config.screenWidth = platform.Width();
  config.screenHeight = platform.Height();
  if (!engine::Engine::Init(platform, config)) {
    bp_report_failure("The game could not start.");
    return 0;
  }

  std::string scene = QueryParam("scene");
#ifdef BP_HAS_STATE_REPORT
  ConfigureWebServices();
#endif
  RegisterAppScenes();
  if (scene.empty()) scene = engine::Scene::IsRegistered("GameScene") ? "GameScene" : "Demo";
  if (!engine::Scene::IsRegistered(scene)) {
    engine::Log::Error("no scene named \"" + scene + "\"");
    bp_report_failure(("No scene named " + scene).c_str());
    return 0;
  }

#ifdef BP_HAS_STATE_REPORT
  platform.stateJson = [] { return DescribeGameState().dump(); };
  // cell(i) answers the bare [x, y]; a cell that does not exist is null.
  platform.cellJson = [](int i) {
    auto c = DescribeCell(i);
    return c.contains("pos") ? c["pos"].dump() : std::string("null");
  };
#endif

  platform.InstallEvents();
  engine::Scene::LoadNow(scene);
  platform.Run();
  return 0;
}
