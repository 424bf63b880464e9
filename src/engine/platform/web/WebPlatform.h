// The browser backend: a requestAnimationFrame loop, a WebGL 1 canvas, touch/mouse/keys,
// localStorage, Web Audio (WebAudio) and the read-only page hook's C side.
#pragma once
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebAudio.h"

namespace engine {

// The stored settings as one localStorage key holding their bytes. Every browser call sits
// in a JS try/catch: a full, disabled or unreadable store becomes an error text, never a throw.
class WebStorage : public Storage {
 public:
  explicit WebStorage(std::string key) : key_(std::move(key)) {}
  std::optional<std::string> Load(std::string* error) override;
  bool Save(const std::string& bytes, std::string* error) override;
  std::string MoveAside() override;
  std::string Describe() const override;
  // KEY.prev: the value the last save replaced.
  std::optional<std::string> LoadPrevious(std::string* error) override;
  std::string DescribePrevious() const override;
  // navigator.storage.persist(), asked once per page.
  void KeepFromEviction() override;
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
  bool askedToKeep_ = false;
};

class WebPlatform : public Platform {
 public:
  struct Options {
    std::string canvas = "#canvas";
    std::string storageKey = "blockpuzzle.settings";
  };

  WebPlatform() : WebPlatform(Options{}) {}
  explicit WebPlatform(Options options);

  // Sizes the canvas to the viewport and creates the WebGL 1 context. False (logged) when
  // the browser gives no WebGL; the page then says so.
  bool CreateContext();
  // Hooks the canvas, window and document events up to the engine's input and lifecycle.
  void InstallEvents();
  // Hands the loop to requestAnimationFrame and returns at once; every later frame runs
  // Engine::Frame. `onFrame` (optional) runs after each engine frame. While the engine needs
  // no frame the loop stops asking for them; input, a resize or Wake() starts it again.
  void Run(std::function<void()> onFrame = nullptr);
  void Wake();

  // Backing-store size of the canvas in pixels (CSS size times the device pixel ratio).
  int Width() const { return width_; }
  int Height() const { return height_; }

  // --- Platform ------------------------------------------------------------------------
  double NowSeconds() override;
  Storage& GetStorage() override { return storage_; }
  bool OpenUrl(const std::string& url) override;
  std::string ExportText(const std::string& fileName, const std::string& text) override;
  void ImportText(const std::string& fileName, std::size_t most, ImportDone done) override;
  // The page's import dialog closed: `text` is what the player chose or pasted, or null.
  void OnImported(const char* text);
  void ArmUrlForTap(const std::string& url, PixelRect area) override;
  void DisarmUrlForTap() override { armedUrl_.clear(); }
  void Quit() override;
  bool CanQuit() const override { return false; }
  bool CanVibrate() const override;
  void Vibrate(int milliseconds) override;
  bool HasGl() const override { return context_ > 0; }
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override;
  // Whether the page's data (or the built-in files) holds `path`, without copying it.
  bool HasFile(const std::string& path);
  const char* Name() const override { return "web"; }
  void Announce(const char* text) override;
  bool PrefersReducedMotion() const override;

  // --- the page hook (window.blockPuzzle) --------------------------------------------
  // The game fills these in; the hook only calls them between frames and never writes.
  std::function<std::string()> stateJson;         // state(): a JSON text
  std::function<std::string(int)> cellJson;       // cell(i): "[x, y]" or "null"

  // --- used by the exported C entry points -------------------------------------------
  static WebPlatform* Current();
  void OnTick(double vsyncMs);  // the animation frame's time, ms
  void OnClock();  // the sparse frame's time has come
  void OnKey(Input::Key key, bool down, bool repeat);
  void OnBack();
  void OnVisibility(bool hidden);
  // Pointer from the page, in CSS pixels relative to the viewport.
  // `time`: the event's own timeStamp, in seconds.
  void OnTouch(int phase, long id, float clientX, float clientY, double time);
  void OnMouse(int phase, int button, float clientX, float clientY, double time);
  std::string EngineJson() const;                  // engine(): frame, pointer, presses…
  std::string WorldToClientJson(float x, float y) const;

 private:
  void FitCanvas();
  void ToPixels(float clientX, float clientY, float& px, float& py) const;
  void StartAudio();
  void RequestFrame();
  static constexpr int kQuietFrames = 3;  // quiet frames drawn before the loop stops
  static constexpr double kClockStep = 0.2;  // seconds between frames while only time is waited

  Options options_;
  WebStorage storage_;
  WebAudio audio_;
  int context_ = 0;
  int width_ = 0, height_ = 0;          // backing pixels
  float cssLeft_ = 0, cssTop_ = 0, cssWidth_ = 1, cssHeight_ = 1;
  float dpr_ = 1;
  double lastFrame_ = -1;               // seconds of the last engine frame
  double lastVsync_ = 0;                // its animation frame's time, ms
  double lastTouchEnd_ = -10;           // mouse events this soon after a touch are synthesized
  long primaryTouch_ = -1;
  bool mouseDown_ = false;
  bool hidden_ = false;
  bool quit_ = false;
  bool stopped_ = false;
  bool firstFrameDone_ = false;
  bool running_ = false;                // Run() was called
  bool frameRequested_ = false;         // a requestAnimationFrame is pending
  bool idle_ = false;                   // the loop stopped: nothing moves
  int quietFrames_ = 0;
  mutable int canVibrate_ = -1;         // asked of the browser once: -1 not yet, 0 or 1
  long presses_ = 0;                    // presses the engine saw (PointerPressed frames)
  long backs_ = 0;                      // back keys the engine saw
  float lastX_ = 0, lastY_ = 0;         // last pointer fed, backing pixels top-left
  std::function<void()> onFrame_;
  ImportDone importDone_;
  std::optional<std::string> importAnswer_;
  bool importAnswered_ = false;
  // The address a tap inside armedArea_ opens from its own handler, and the last one opened so.
  std::string armedUrl_, tapOpenedUrl_;
  PixelRect armedArea_;
  float downX_ = 0, downY_ = 0;  // where the primary pointer went down
  double tapOpenedAt_ = -10;
  void OpenArmedUrl(float upX, float upY);
};

}  // namespace engine
