// blockpuzzle: the desktop game. Opens the window, wires the SDL backend and runs the
// game scene (or the engine demo when the game is not built in).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "AppScenes.h"
#include "AppServices.h"
#include "InstallLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"


namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: blockpuzzle [--profile DIR] [--seed N] [--scene NAME] [--size WxH]\n"
               "                   [--content DIR] [--assets DIR] [--frames N] [--screenshot PNG]\n"
               "                   [--remote-config FILE]\n");
}

void NoDisplay(const std::string& why) {
  std::fprintf(stderr,
               "blockpuzzle: there is no display here (%s), so the game window cannot open.\n"
               "Play the web build in a browser instead:\n"
               "    scripts/run.sh --web\n"
               "then open the http://127.0.0.1:... address it prints.\n",
               why.c_str());
}

}  // namespace

// Start-up runs in a fixed order: options, data folders, display check, window, engine, scenes,
// main loop. The exit code tells a script where it stopped: 2 for a bad command line, 1 for
// missing game data, an engine that did not start or an unknown scene, 3 when no window can open,
// 0 for --help or a normal end.
int main(int argc, char** argv) {
  engine::SdlPlatform::Options window;
  engine::EngineConfig config;
  std::string scene;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Captures i by reference, so taking a value also steps the loop past it: after "--seed 7" the
    // loop goes on with the argument behind the 7. An option that ends the command line without
    // its value exits with 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "blockpuzzle: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--profile") window.dataDir = value();
    else if (arg == "--seed") config.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (arg == "--scene") scene = value();
    else if (arg == "--content") config.contentDir = value();
    else if (arg == "--assets") config.assetsDir = value();
    else if (arg == "--remote-config") ServiceOptions().remoteConfigPath = value();
    else if (arg == "--frames") window.maxFrames = std::atoi(value().c_str());
    else if (arg == "--screenshot")
      window.screenshotPath = value();
    else if (arg == "--size") {
      std::string v = value();
      // sscanf writes straight into the window options, so "800x" leaves a width behind with no
      // height read. Returning below keeps such a half-read size from being used.
      if (std::sscanf(v.c_str(), "%dx%d", &window.width, &window.height) != 2 || window.width <= 0 ||
          window.height <= 0) {
        std::fprintf(stderr, "blockpuzzle: --size wants WxH, got \"%s\"\n", v.c_str());
        return 2;
      }
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "blockpuzzle: unknown option \"%s\"\n", arg.c_str());
      Usage();
      return 2;
    }
  }

  if (config.contentDir.empty() || config.assetsDir.empty()) {
    // The search runs when either folder is missing, and its failure ends the program even if the
    // other one was given. A folder named on the command line is kept; the result just fills the
    // gap.
    const InstallLayout found = InstallLayout::Find(InstallLayout::ExecutableDir());
    if (!found.error.empty()) {
      std::fprintf(stderr, "blockpuzzle: %s\n", found.error.c_str());
      return 1;
    }
    if (config.contentDir.empty()) config.contentDir = found.contentDir;
    if (config.assetsDir.empty()) config.assetsDir = found.assetsDir;
  }
  engine::Log::Info("content in " + config.contentDir + ", assets in " + config.assetsDir);

  if (!engine::SdlPlatform::DisplayAvailable()) {
    NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return 3;
  }

  // The atlas and font are decoded while the window and GL driver come up; the renderer
  // then only uploads them.
  std::thread preload([assets = config.assetsDir] {
    // The thread holds its own copy of the folder name, so it does not touch config while the main
    // thread opens the window.
    engine::Atlas::Load(assets);
    engine::Font::Load(assets);
  });
  engine::SdlPlatform platform;
  std::string error;
  const bool opened = platform.Open(window, &error);
  // Joined before the result is looked at: returning with the thread still joinable would end the
  // process through std::terminate, and the engine must not start before both loads are done.
  preload.join();
  if (!opened) {
    NoDisplay(error);
    return 3;
  }
  const double windowMs = engine::MillisecondsSinceProcessStart();
  // Taken from the open window and not from the requested size, since a high-density display can
  // give a window more pixels than its nominal size.
  config.screenWidth = platform.DrawableWidth();
  config.screenHeight = platform.DrawableHeight();
  config.render = true;
  if (!engine::Engine::Init(platform, config)) {
    engine::Log::Error("blockpuzzle: the engine did not start");
    return 1;
  }

  const double engineMs = engine::MillisecondsSinceProcessStart();
  RegisterAppScenes();  // services and scenes, before the first scene
  if (scene.empty()) scene = engine::Scene::IsRegistered("GameScene") ? "GameScene" : "Demo";
  if (!engine::Scene::IsRegistered(scene)) {
    engine::Log::Error("blockpuzzle: no scene named \"" + scene + "\"");
    // The engine is running by now, so an early return has to shut it down first.
    engine::Engine::Shutdown();
    return 1;
  }
  engine::Scene::LoadNow(scene);
  const double sceneMs = engine::MillisecondsSinceProcessStart();
  // The three times all count from the process start, so a stage's own cost is a difference:
  // engine at 180 ms and scene at 250 ms means the scene took 70 ms.
  engine::Log::Info("start-up: window and GL at " + std::to_string(int(windowMs)) + " ms, engine at " +
                    std::to_string(int(engineMs)) + " ms, scene at " + std::to_string(int(sceneMs)) + " ms");
  platform.Run();
  engine::Engine::Shutdown();
  return 0;
}
