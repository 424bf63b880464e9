// The headless harness: boots the real engine loop and scene on a virtual clock and drives
// it with the same input path a window uses.
#include "engine/platform/headless/Harness.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/settings/Settings.h"

#ifndef BP_CONTENT_DIR
#define BP_CONTENT_DIR "content"
#endif
#ifndef BP_ASSETS_DIR
#define BP_ASSETS_DIR "assets"
#endif

namespace engine {

// `options` must stay declared before `platform`: members initialise in declaration order, and
// `platform` reads `profileDir` from the stored options because `o` has already been moved from.
// `finished` means the engine is down or never came up; `ok` means the requested scene is the
// current one.
struct Harness::Impl {
  Options options;
  HeadlessPlatform platform;
  bool ok = false;
  bool finished = false;
  std::unique_ptr<Renderer> screenshotRenderer;  // drawEveryFrame off: made at the first screenshot
  explicit Impl(Options o) : options(std::move(o)), platform(options.profileDir) {}
};

namespace {

// A visible node of that name carrying a button that can be pressed now.
Button* FindPressable(Node* node, const std::string& name) {
  // An inactive node hides its whole subtree from the search.
  if (!node->ActiveSelf()) return nullptr;
  // A node of the right name without a pressable button does not end the search: its children and
  // then later siblings are still tried, depth first.
  if (node->name == name)
    if (auto* b = node->GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->interactable) return b;
  for (Node* child : node->Children())
    if (Button* b = FindPressable(child, name)) return b;
  return nullptr;
}

}  // namespace

Harness::Harness(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {
  Options& o = impl_->options;
  if (o.contentDir.empty()) o.contentDir = BP_CONTENT_DIR;
  if (o.assetsDir.empty()) o.assetsDir = BP_ASSETS_DIR;

  // Comes before Engine::Init, since `config.render` below asks HasGl.
  if (o.render) impl_->platform.StartGl(o.width, o.height);
  impl_->platform.SetCanVibrate(o.canVibrate);

  // A fresh run: nothing left over from an earlier harness in the same process.
  Input::Reset();
  Mixer::StopAll();
  // Called only to empty the list, so that the first TakeSounds reports this run's sounds.
  Mixer::TakeStarted();

  EngineConfig config;
  config.seed = o.seed;
  config.contentDir = o.contentDir;
  config.assetsDir = o.assetsDir;
  config.screenWidth = o.width;
  config.screenHeight = o.height;
  // With a context but `drawEveryFrame` off the engine is told not to render, and Screenshot makes
  // its own renderer on demand.
  config.render = impl_->platform.HasGl() && o.drawEveryFrame;
  if (!Engine::Init(impl_->platform, config)) {
    Log::Error("harness: the engine did not start");
    // Marks the run as over, so the destructor does not call Quit and shut down an engine that
    // never started. The unknown-scene return further down leaves it false, because by then there
    // is an engine to shut down.
    impl_->finished = true;
    return;
  }
  // Sprite and text sizes come from the atlas and the font: a run that does not draw must
  // still see the sizes a drawn run sees.
  if (!Atlas::IsLoaded()) Atlas::Load(o.assetsDir);
  if (!Font::Default()) Font::Load(o.assetsDir);
  if (!o.settings.empty()) {
    for (const auto& [key, value] : o.settings) {
      if (auto* i = std::get_if<int>(&value)) Settings::SetInt(key, *i);
      else if (auto* f = std::get_if<float>(&value)) Settings::SetFloat(key, *f);
      else Settings::SetString(key, std::get<std::string>(value));
    }
    Settings::Save();
  }
  RegisterHarnessScenes();  // services and scenes, before the first scene
  if (!Scene::IsRegistered(o.scene)) {
    Log::Error("harness: no scene named \"" + o.scene + "\"");
    return;
  }
  Scene::LoadNow(o.scene);
  impl_->ok = Scene::Current() != nullptr && Scene::Current()->Name() == o.scene;
}

Harness::~Harness() {
  if (!impl_->finished) Quit();
}

bool Harness::Ok() const { return impl_->ok; }

// --- clock -------------------------------------------------------------------------

void Harness::Frames(int n) {
  // Each pass moves the clock by the fixed kFrame, however long the frame really takes. After Quit
  // this does nothing.
  for (int i = 0; i < n && !impl_->finished; ++i) {
    impl_->platform.StepFrame();
    Engine::Frame(kFrame);
    Mixer::Advance(kFrame);
  }
}

void Harness::Seconds(double gameSeconds) {
  // The small slack absorbs rounding in the summed frame times, which could otherwise stop just
  // short of the target and cost one more frame. A wait of 0 puts the target behind the current
  // time, so no frame runs.
  const double target = Time::time + gameSeconds - 1e-6;
  int frozenFrames = 0;
  // Game time stands still at time scale 0; give up after ten real seconds of that.
  while (Time::time < target && !impl_->finished) {
    Frames(1);
    // Counts consecutive frozen frames only: one frame that ends with a positive time scale starts
    // the count again, so several short freezes in one wait do not add up to the limit.
    frozenFrames = Time::timeScale <= 0 ? frozenFrames + 1 : 0;
    if (frozenFrames >= 600) {
      Log::Warning("harness: game time is frozen (time scale 0); wait stopped");
      break;
    }
  }
}

std::uint64_t Harness::Frame() const { return Time::frameCount; }
double Harness::GameTime() const { return Time::time; }

// --- input ---------------------------------------------------------------------------

Vec2 Harness::WorldToScreen(Vec3 world) const {
  Camera* camera = Camera::Main();
  if (!camera) {
    Log::Error("harness: no camera to place a world point on the screen");
    return {Engine::ScreenWidth() * 0.5f, Engine::ScreenHeight() * 0.5f};
  }
  Vec2 bottomLeft = camera->WorldToScreen(world);
  // The camera measures y from the bottom and pointer input from the top: on a screen 1280 high, y
  // 300 becomes 980.
  return {bottomLeft.x, float(Engine::ScreenHeight()) - bottomLeft.y};
}

void Harness::PointerDown(Vec2 world) { PointerDownScreen(WorldToScreen(world)); }
void Harness::PointerMove(Vec2 world) { PointerMoveScreen(WorldToScreen(world)); }
void Harness::PointerUp(Vec2 world) { PointerUpScreen(WorldToScreen(world)); }
// Every pointer event is touch 0, so the harness plays a single finger. These calls only feed
// input; the caller runs the frames, as Drag and Tap do.
void Harness::PointerDownScreen(Vec2 p) { Input::FeedPointerDown(Input::Source::Touch, 0, p.x, p.y); }
void Harness::PointerMoveScreen(Vec2 p) { Input::FeedPointerMove(Input::Source::Touch, 0, p.x, p.y); }
void Harness::PointerUpScreen(Vec2 p) { Input::FeedPointerUp(Input::Source::Touch, 0, p.x, p.y); }

void Harness::Drag(Vec2 from, Vec2 to, int frames) {
  // At least one move is always fed, so the pointer reaches `to` before it is released.
  if (frames < 1) frames = 1;
  PointerDown(from);
  Frames(1);
  // Starting at 1 makes the last move land exactly on `to`: with 4 frames and x going from 0 to 8,
  // the moves are at 2, 4, 6 and 8. With the press and the release, a drag takes `frames` + 2
  // frames.
  for (int i = 1; i <= frames; ++i) {
    float t = float(i) / float(frames);
    PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    Frames(1);
  }
  PointerUp(to);
  Frames(1);
}

// Press and release each get their own frame, so the game sees the pointer held before it goes up.
void Harness::Tap(Vec2 world) {
  PointerDown(world);
  Frames(1);
  PointerUp(world);
  Frames(1);
}

void Harness::Back() { Input::FeedBack(); }

// Goes through a real tap at the node's position rather than calling the button. True means a
// pressable button was found and tapped, not that its action ran.
bool Harness::Click(const std::string& buttonNode) {
  Scene* scene = Scene::Current();
  if (!scene || impl_->finished) return false;
  Button* button = nullptr;
  for (Node* top : scene->TopLevel())
    if ((button = FindPressable(top, buttonNode))) break;
  if (!button) return false;
  Vec2 centre = button->GetNode()->Position().xy();
  Tap(centre);
  return true;
}

// --- lifecycle -------------------------------------------------------------------------

void Harness::Pause() {
  if (!impl_->finished) Engine::Pause(true);
}
void Harness::Resume() {
  if (!impl_->finished) Engine::Pause(false);
}

void Harness::Reload() {
  Scene* scene = Scene::Current();
  if (!scene || impl_->finished) return;
  // Unlike the constructor's LoadNow, this is followed by a frame in which the engine can carry
  // out the change.
  Scene::Load(scene->Name());
  Frames(1);
}

void Harness::Quit() {
  if (impl_->finished) return;
  // Set first, which makes a second Quit, including the destructor's, a no-op.
  impl_->finished = true;
  impl_->ok = false;
  Engine::Shutdown();
  Mixer::StopAll();
  // The renderer has to release its resources while the GL context still exists, so StopGl comes
  // last.
  if (impl_->screenshotRenderer) impl_->screenshotRenderer->Shutdown();
  impl_->screenshotRenderer.reset();
  impl_->platform.StopGl();
}

// --- reading ---------------------------------------------------------------------------

Node* Harness::Find(const std::string& name) const {
  Scene* scene = Scene::Current();
  return scene && !impl_->finished ? scene->Find(name) : nullptr;
}

std::vector<std::string> Harness::TakeSounds() { return Mixer::TakeStarted(); }
std::vector<std::string> Harness::TakeAnnounced() { return impl_->platform.TakeAnnounced(); }

bool Harness::Screenshot(const std::string& pngPath) {
  Scene* scene = Scene::Current();
  Renderer* renderer = impl_->finished ? nullptr : Engine::GetRenderer();
  if (!renderer && !impl_->finished && impl_->platform.HasGl()) {
    if (!impl_->screenshotRenderer) {
      auto made = std::make_unique<Renderer>();
      if (!made->Init(impl_->options.assetsDir)) {
        Log::Error("harness: the renderer did not start (assets in '" + impl_->options.assetsDir + "')");
        return false;
      }
      // Uses the engine's present size, not the one in the options, because Resize may have
      // changed it since.
      made->Resize(Engine::ScreenWidth(), Engine::ScreenHeight());
      // Kept only once Init has succeeded; after a failure the next screenshot tries again.
      impl_->screenshotRenderer = std::move(made);
    }
    renderer = impl_->screenshotRenderer.get();
    if (scene) renderer->Draw(*scene);
  } else if (renderer && impl_->platform.FramesStepped() == 0 && scene) {
    renderer->Draw(*scene);  // nothing has been drawn before the first frame
  }
  if (!renderer) {
    Log::Error("harness: screenshot needs rendering (start the harness with render = true)");
    return false;
  }
  return renderer->WritePng(pngPath);
}

const std::string& Harness::ProfileDir() const { return impl_->platform.ProfileDir(); }
const std::vector<std::string>& Harness::OpenedUrls() const { return impl_->platform.OpenedUrls(); }
std::vector<int> Harness::TakeVibrations() { return impl_->platform.TakeVibrations(); }

bool Harness::Resize(int width, int height) {
  // The context was started at the size in the options, which stays the upper bound for each side:
  // from 720 x 1280, a turn to 1280 x 720 is refused. Without GL there is no bound.
  if (impl_->platform.HasGl() && (width > impl_->options.width || height > impl_->options.height))
    return false;
  Engine::Resize(width, height);
  if (impl_->screenshotRenderer) impl_->screenshotRenderer->Resize(width, height);
  return true;
}
bool Harness::Finished() const { return impl_->finished; }
bool Harness::QuitRequested() const {
  return impl_->platform.QuitWasRequested() || (!impl_->finished && Engine::QuitRequested());
}
bool Harness::Rendering() const {
  // A context alone is enough, since Screenshot can build a renderer on it.
  return !impl_->finished && (Engine::GetRenderer() != nullptr || impl_->platform.HasGl());
}

}  // namespace engine
