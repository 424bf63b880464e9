// The engine loop: sets the services up over a platform and runs one frame per call.
#include "engine/core/Engine.h"

#include <ctime>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/settings/Settings.h"

namespace engine {

namespace {
// Init fills one shared state record, Frame drives the scene, tweens, physics and drawing from it,
// and Shutdown empties the services again. Frame, Shutdown and NextFrameNeed do no work until Init
// has set `initialised`. The platform is only borrowed, so it must outlive the engine's use of it.
// The renderer is owned and may be null, in which case frames run without drawing.
struct EngineState {
  Platform* platform = nullptr;
  EngineConfig config;
  std::unique_ptr<Renderer> renderer;
  bool initialised = false;
  bool inFrame = false;
  bool quitRequested = false;
  int width = 0, height = 0;
};
// Built on the first call, so code running during static initialisation still finds it
// constructed.
EngineState& State() {
  static EngineState s;
  return s;
}

std::uint64_t FreshSeed(Platform& platform) {
  // clock_gettime, not std::chrono::system_clock: the latter links libc++'s system_error,
  // whose messages bring printf into the web build.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  auto wall = static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(ts.tv_nsec);
  auto mono = static_cast<std::uint64_t>(platform.NowSeconds() * 1e9);
  // Multiplying by a large odd constant carries the low bits of the platform clock into the high
  // ones before they are mixed with the wall time.
  std::uint64_t seed = wall ^ (mono * 0x9E3779B97F4A7C15ull);
  // Zero means "pick a seed" in EngineConfig, so it is never handed out as a seed.
  return seed ? seed : 1;
}
}  // namespace

bool Engine::Init(Platform& platform, const EngineConfig& config) {
  EngineState& s = State();
  // A second Init tears the first run down while the old platform pointer is still in place.
  if (s.initialised) Shutdown();
  s.platform = &platform;
  s.config = config;
  s.quitRequested = false;
  s.inFrame = false;
  s.width = config.screenWidth;
  s.height = config.screenHeight;

  Random::Seed(config.seed ? config.seed : FreshSeed(platform));
  Time::Reset();
  TweenManager::Clear();
  Physics2D::Clear();
  Settings::Attach(&platform.GetStorage());
  Input::Reset();
  Input::FeedScreenSize(s.width, s.height);

  if (config.render && platform.HasGl()) {
    s.renderer = std::make_unique<Renderer>();
    if (!s.renderer->Init(config.assetsDir)) {
      // Play goes on without pictures rather than not at all.
      Log::Error("renderer failed to start (assets in '" + config.assetsDir + "')");
      s.renderer->Shutdown();
      // Back to null, which is what Frame and Resize test before they draw or resize.
      s.renderer.reset();
    } else {
      s.renderer->Resize(s.width, s.height);
    }
  }
  s.initialised = true;
  Log::Info(std::string("engine started on ") + platform.Name() + ", seed " + std::to_string(Random::CurrentSeed()));
  return true;
}

void Engine::Frame(double realSeconds) {
  EngineState& s = State();
  if (!s.initialised) return;
  s.inFrame = true;
  Time::Advance(realSeconds);
  // Keeps voices moving when no device pulls the mixer (no audio device, or a browser
  // before its first touch), so finished sounds free their sources.
  Mixer::Tick(realSeconds);
  Guarded("input", [] { Input::BeginFrame(); });
  // This pointer is used until FlushDestroyed, so a requested scene change has to wait for
  // LoadPending at the very end.
  if (Scene* scene = Scene::Current()) {
    scene->RunStarts();
    scene->RunFrame();
    scene->ResumeRoutines();
    // Tweens get both the scaled and the unscaled step, while physics gets only the scaled one.
    Guarded("tweens", [] { TweenManager::Update(Time::deltaTime, Time::unscaledDeltaTime); });
    Guarded("physics", [] { Physics2D::Step(Time::deltaTime); });
    scene->RunLateFrame();
    if (s.renderer) Guarded("render", [&] { s.renderer->Draw(*scene); });
    scene->ResumeEndOfFrame();
    scene->FlushDestroyed();
  } else {
    // Tweens must advance without a scene too: NextFrameNeed asks for every frame while any are
    // left.
    Guarded("tweens", [] { TweenManager::Update(Time::deltaTime, Time::unscaledDeltaTime); });
    Guarded("physics", [] { Physics2D::Step(Time::deltaTime); });
  }
  // Cleared before the pending load, so code run by that load sees InFrame() as false.
  s.inFrame = false;
  Guarded("scene load", [] { Scene::LoadPending(); });
}

void Engine::Pause(bool paused) {
  if (Scene* scene = Scene::Current()) scene->BroadcastPause(paused);
  // Saved after the pause hooks, so settings they change are included; a backgrounded app may be
  // killed without reaching Shutdown.
  if (paused) Settings::Save();
}

void Engine::Resize(int widthPixels, int heightPixels) {
  EngineState& s = State();
  // An empty size, such as 0 x 0 from a minimised window, is ignored and the last size stays.
  if (widthPixels <= 0 || heightPixels <= 0) return;
  s.width = widthPixels;
  s.height = heightPixels;
  Input::FeedScreenSize(widthPixels, heightPixels);
  if (s.renderer) s.renderer->Resize(widthPixels, heightPixels);
}

void Engine::Shutdown() {
  EngineState& s = State();
  if (!s.initialised) return;
  // The scene goes first, so its teardown hooks run while settings, audio and tweens are still up.
  // Voices are stopped before the library drops its clips.
  Scene::UnloadAll();
  Settings::Detach();
  Mixer::StopAll();
  AudioLibrary::Clear();
  TweenManager::Clear();
  Physics2D::Clear();
  if (s.renderer) {
    s.renderer->Shutdown();
    s.renderer.reset();
  }
  s.initialised = false;
  s.inFrame = false;
}

bool Engine::QuitRequested() { return State().quitRequested; }

Engine::FrameNeed Engine::NextFrameNeed() {
  if (!State().initialised) return FrameNeed::None;
  // These force full-rate frames whatever the scene would answer, even when there is no scene.
  if (Scene::HasPendingLoad() || Input::Busy() || TweenManager::Count() > 0) return FrameNeed::Every;
  Scene* scene = Scene::Current();
  return scene ? scene->NextFrameNeed() : FrameNeed::None;
}

void Engine::RequestQuit() {
  EngineState& s = State();
  if (s.quitRequested) return;
  // Set before Quit is called, so a repeated or nested request returns early and the platform is
  // told once.
  s.quitRequested = true;
  if (s.platform) s.platform->Quit();
}

// Needs an earlier Init, since the pointer is null until then.
Platform& Engine::GetPlatform() { return *State().platform; }
// Shutdown leaves the platform pointer set, so `initialised` has to be tested as well.
bool Engine::HasPlatform() { return State().initialised && State().platform; }
void Engine::Announce(const char* text) {
  if (State().initialised && State().platform) State().platform->Announce(text);
}
const EngineConfig& Engine::Config() { return State().config; }
// Also null when the platform has no GL or the renderer failed to start.
Renderer* Engine::GetRenderer() { return State().renderer.get(); }
bool Engine::InFrame() { return State().inFrame; }
int Engine::ScreenWidth() { return State().width; }
int Engine::ScreenHeight() { return State().height; }

}  // namespace engine
