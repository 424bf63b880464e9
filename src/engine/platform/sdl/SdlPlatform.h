// The desktop backend: an SDL window with a GLES2 context, mouse and touch, Escape as the
// back key, minimise or focus loss as the app pausing, SDL audio pulling the mixer, and
// settings in the XDG data folder. It owns the frame loop: vsync plus a cap at the
// engine's target frame rate.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlGl.h"

union SDL_Event;

struct _SDL_Haptic;

namespace engine {

class FileStorage;
struct EngineConfig;

class SdlPlatform : public Platform {
 public:
  struct Options {
    std::string title = "Block Puzzle";
    int width = 450, height = 800;  // window points; shrunk to fit a small display
    std::string dataDir;             // empty: FileStorage::DefaultDataDir()
    int maxFrames = 0;               // >0: quit after this many frames (start-up measurements)
    std::string screenshotPath;      // with maxFrames: a PNG of the last frame
  };

  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;

  // True when a display can be reached at all (an X11 or Wayland session, or an explicit
  // SDL video driver such as "offscreen").
  static bool DisplayAvailable();

  // Opens the window and the GL context. False with `error` set when either cannot be made.
  // The audio device opens after the first presented frame (failing only logs).
  bool Open(const Options& options, std::string* error);
  int DrawableWidth() const { return drawableW_; }
  int DrawableHeight() const { return drawableH_; }

  // Runs frames until the window closes or the game quits; Engine::Init must have run.
  void Run();
  // One turn of the loop: events, then a frame unless paused, swap and the frame cap.
  // False once the window has closed or the game has quit.
  bool RunOnce();
  bool Paused() const { return paused_; }
  int FramesPresented() const { return frames_; }

  double NowSeconds() override;
  Storage& GetStorage() override;
  bool OpenUrl(const std::string& url) override;
  std::string ExportText(const std::string& fileName, const std::string& text) override;
  void ImportText(const std::string& fileName, std::size_t most, ImportDone done) override;
  void Quit() override { quit_ = true; }
  bool HasGl() const override { return static_cast<bool>(gl_); }
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override;
  const char* Name() const override { return "sdl"; }
  bool CanVibrate() const override { return haptic_ != nullptr; }
  void Vibrate(int milliseconds) override;

 private:
  void HandleEvent(const SDL_Event& e);
  void SetPaused(bool paused);
  void UpdateDrawableSize();
  void OpenAudio();
  void OpenHaptic();

  Options options_;
  GlWindow gl_;
  std::unique_ptr<FileStorage> storage_;
  std::uint32_t audioDevice_ = 0;
  ::_SDL_Haptic* haptic_ = nullptr;  // a rumble device, if the machine has one
  int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
  bool quit_ = false;
  bool paused_ = false;
  bool minimized_ = false, focused_ = true;
  bool mouseDown_ = false;
  int frames_ = 0;
  double lastFrame_ = -1;
  std::uint64_t counterStart_ = 0;
  double counterFrequency_ = 1;
};

// Milliseconds since the process started (measured from static initialisation).
double MillisecondsSinceProcessStart();

}  // namespace engine
