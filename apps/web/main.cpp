// The web build's entry: wires the browser backend, picks the scene from the page address
// (?scene=, ?seed=), starts up in short steps and hands the loop to the browser.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "AppScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#if __has_include("scene/GameStateReport.h") && !defined(BP_WEB_DEMO_ONLY)
#include "WebServices.h"
#include "scene/GameStateReport.h"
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

// Start-up runs as a chain of short tasks, each posted as a fresh one (a message, not a
// clamped timer), so no single task holds the page's main thread for long.
EM_JS(void, bp_next_task, (int step), {
  var ch = Module["bpTasks"];
  if (!ch) {
    ch = Module["bpTasks"] = new MessageChannel();
    ch.port1.onmessage = function(e) { Module["_bp_web_start"](e.data); };
  }
  ch.port2.postMessage(step);
});

// The time a start-up step finished, for the page's timings().
EM_JS(void, bp_phase, (const char* name), {
  try { (Module["bpPhases"] = Module["bpPhases"] || {})[UTF8ToString(name)] = performance.now(); } catch (e) {}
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
std::string gScene;

// A picture that does not decode leaves a broken screen: the page says so rather than play on.
void PicturesFailed() { bp_report_failure("The game's pictures could not be loaded."); }

// 0: the sprite page. 1: the font. 2: the WebGL context. 3: the engine (renderer, settings).
// 4: the scene, then the loop. Each is its own task, so none holds the page for long on a slow
// phone; the renderer finds the pictures already decoded.
void StartStep(int step) {
  engine::WebPlatform& platform = *gPlatform;
  if (step == 0) {
    // A build that draws its art without a sprite page ships none.
    if (platform.HasFile("/assets/atlas.png") && !engine::Atlas::Load("/assets")) return PicturesFailed();
    bp_phase("atlas");
    bp_next_task(1);
  } else if (step == 1) {
    if (!engine::Font::Load("/assets")) return PicturesFailed();
    bp_phase("font");
    bp_next_task(2);
  } else if (step == 2) {
    if (!platform.CreateContext()) {
      bp_report_failure("This browser cannot draw the game (WebGL is off or missing).");
      return;
    }
    bp_phase("context");
    bp_next_task(3);
  } else if (step == 3) {
    engine::EngineConfig config;
    std::string seed = QueryParam("seed");
    if (!seed.empty()) config.seed = std::strtoull(seed.c_str(), nullptr, 10);
    config.contentDir = "/content";
    config.assetsDir = "/assets";
    config.screenWidth = platform.Width();
    config.screenHeight = platform.Height();
    if (!engine::Engine::Init(platform, config)) {
      bp_report_failure("The game could not start.");
      return;
    }
    if (!engine::Engine::GetRenderer()) return PicturesFailed();
    // The canvas keeps showing its last frame: ticks that change nothing on screen (a routine
    // waiting out a time) draw nothing, so the page stays quiet.
    engine::Engine::GetRenderer()->SetSkipUnchanged(true);
    bp_phase("engine");
    bp_next_task(4);
  } else if (step == 4) {
    bp_phase("scene-start");
#ifdef BP_HAS_STATE_REPORT
    ConfigureWebServices();
#endif
    RegisterAppScenes();
    if (gScene.empty()) gScene = engine::Scene::IsRegistered("GameScene") ? "GameScene" : "Demo";
    if (!engine::Scene::IsRegistered(gScene)) {
      engine::Log::Error("no scene named \"" + gScene + "\"");
      bp_report_failure(("No scene named " + gScene).c_str());
      return;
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
    engine::Scene::LoadNow(gScene);
    bp_phase("scene");
    platform.Run();
  }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bp_web_start(int step) { StartStep(step); }

int main() {
  bp_phase("main");
  gPlatform = new engine::WebPlatform();
  gScene = QueryParam("scene");
  // Not run here: the runtime's own start-up has just filled this task.
  bp_next_task(0);
  return 0;
}
