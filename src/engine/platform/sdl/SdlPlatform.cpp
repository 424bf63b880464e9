// The desktop backend: window, GL, events, audio device, storage, and the frame loop.
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/settings/FileStorage.h"

namespace engine {

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

// The keys the game plays by; Escape is also the back key.
std::optional<Input::Key> GameKey(SDL_Keycode sym) {
  using K = Input::Key;
  switch (sym) {
    case SDLK_1:
    case SDLK_KP_1: return K::Digit1;
    case SDLK_2:
    case SDLK_KP_2: return K::Digit2;
    case SDLK_3:
    case SDLK_KP_3: return K::Digit3;
    case SDLK_TAB: return K::Tab;
    case SDLK_LEFT: return K::Left;
    case SDLK_RIGHT: return K::Right;
    case SDLK_UP: return K::Up;
    case SDLK_DOWN: return K::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return K::Enter;
    case SDLK_SPACE: return K::Space;
    case SDLK_r: return K::R;
    case SDLK_ESCAPE: return K::Escape;
    default: return std::nullopt;
  }
}

// The audio thread's pull: the mixer writes float stereo at its output rate.
void AudioCallback(void*, Uint8* stream, int len) {
  std::memset(stream, 0, size_t(len));
  int frames = len / int(sizeof(float) * 2);
  Mixer::Mix(reinterpret_cast<float*>(stream), frames, 2);
}

// A frame that arrives after a long stall (window dragged, machine asleep) counts as this
// much at most, so tweens and routines do not jump to their ends.
constexpr double kMaxFrameSeconds = 0.25;

// SDL stamps each event in milliseconds since it started: the time of the input itself.
double Seconds(Uint32 sdlTicks) { return double(sdlTicks) / 1000.0; }

}  // namespace

double MillisecondsSinceProcessStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

SdlPlatform::SdlPlatform() {
  counterStart_ = SDL_GetPerformanceCounter();
  counterFrequency_ = double(SDL_GetPerformanceFrequency());
}

SdlPlatform::~SdlPlatform() {
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  if (haptic_) SDL_HapticClose(haptic_);
  CloseGlWindow(gl_);
  SDL_Quit();
}

bool SdlPlatform::DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

bool SdlPlatform::Open(const Options& options, std::string* error) {
  options_ = options;
  std::string dataDir = options.dataDir.empty() ? FileStorage::DefaultDataDir() : options.dataDir;
  std::string dirError;
  if (!FileStorage::MakeDirs(dataDir, &dirError)) Log::Error("settings folder: " + dirError);
  storage_ = std::make_unique<FileStorage>(FileStorage::PathIn(dataDir));

  // A phone game: touches are touches, and SDL's mouse-from-touch copies would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  // When the display named cannot be reached SDL falls back to an invisible driver; a game
  // running unseen is worse than saying there is no display. Asking for one by name is fine.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                              std::strcmp(driver, "evdev") == 0);
  if (invisible && !(asked && *asked)) {
    if (error) *error = std::string("no usable display; SDL fell back to its \"") + driver + "\" driver";
    SDL_Quit();
    return false;
  }
  Log::Info(std::string("video driver: ") + (driver ? driver : "?"));

  int w = options.width, h = options.height;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 9 / 10) {
    float s = float(usable.h) * 0.9f / float(h);
    w = std::max(1, int(float(w) * s));
    h = std::max(1, int(float(h) * s));
  }
  gl_ = OpenGlWindow(options.title.c_str(), w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, error);
  if (!gl_) return false;
  if (SDL_GL_SetSwapInterval(1) != 0) Log::Warning("vsync unavailable; frames are capped by the clock");
  UpdateDrawableSize();
  OpenHaptic();

  return true;
}

void SdlPlatform::OpenHaptic() {
  // Most desktops have none; a game pad with rumble serves where one is plugged in.
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return;
  SDL_Haptic* h = SDL_HapticOpen(0);
  if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
    haptic_ = h;
    Log::Info(std::string("vibration: ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "rumble device"));
  } else if (h) {
    SDL_HapticClose(h);
  }
}

void SdlPlatform::Vibrate(int milliseconds) {
  if (haptic_) SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(milliseconds));
}

void SdlPlatform::OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = Mixer::kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = AudioCallback;
    // The device's own rate saves SDL a resampling pass; the mixer resamples clips to it.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audioDevice_) {
      Mixer::SetOutputRate(have.freq);
      SDL_PauseAudioDevice(audioDevice_, 0);
    }
    else Log::Warning(std::string("no audio device, playing silently: ") + SDL_GetError());
  } else {
    Log::Warning(std::string("no audio, playing silently: ") + SDL_GetError());
  }
}

void SdlPlatform::UpdateDrawableSize() {
  SDL_GetWindowSize(gl_.window, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(gl_.window, &drawableW_, &drawableH_);
  if (drawableW_ <= 0 || drawableH_ <= 0) {
    drawableW_ = windowW_;
    drawableH_ = windowH_;
  }
}

void SdlPlatform::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, paused ? 1 : 0);
  Engine::Pause(paused);
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
  // Window points to drawable pixels (they differ on high-DPI screens).
  auto px = [&](float x, float y, float& ox, float& oy) {
    ox = windowW_ > 0 ? x * float(drawableW_) / float(windowW_) : x;
    oy = windowH_ > 0 ? y * float(drawableH_) / float(windowH_) : y;
  };
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateDrawableSize();
          Engine::Resize(drawableW_, drawableH_);
          break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        default: break;
      }
      SetPaused(minimized_ || !focused_);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      px(float(e.button.x), float(e.button.y), x, y);
      mouseDown_ = true;
      Input::FeedPointerDown(Input::Source::Mouse, 0, x, y, Seconds(e.button.timestamp));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      px(float(e.button.x), float(e.button.y), x, y);
      mouseDown_ = false;
      Input::FeedPointerUp(Input::Source::Mouse, 0, x, y, Seconds(e.button.timestamp));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      px(float(e.motion.x), float(e.motion.y), x, y);
      Input::FeedPointerMove(Input::Source::Mouse, 0, x, y);
      break;
    case SDL_FINGERDOWN:
      Input::FeedPointerDown(Input::Source::Touch, long(e.tfinger.fingerId), e.tfinger.x * float(drawableW_),
                             e.tfinger.y * float(drawableH_), Seconds(e.tfinger.timestamp));
      break;
    case SDL_FINGERMOTION:
      Input::FeedPointerMove(Input::Source::Touch, long(e.tfinger.fingerId), e.tfinger.x * float(drawableW_),
                             e.tfinger.y * float(drawableH_));
      break;
    case SDL_FINGERUP:
      Input::FeedPointerUp(Input::Source::Touch, long(e.tfinger.fingerId), e.tfinger.x * float(drawableW_),
                           e.tfinger.y * float(drawableH_), Seconds(e.tfinger.timestamp));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.keysym.sym == SDLK_AC_BACK) {
        if (!down) Input::FeedBack();
        break;
      }
      if (auto k = GameKey(e.key.keysym.sym)) Input::FeedKey(*k, down, down && e.key.repeat != 0);
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::Run() {
  while (RunOnce()) {
  }
}

bool SdlPlatform::RunOnce() {
  if (quit_ || Engine::QuitRequested()) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (quit_) return false;

  // A paused app gets no frames (as on a phone in the background); wait for the window.
  if (paused_ && !Time::runInBackground) {
    if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    lastFrame_ = NowSeconds();
    return true;
  }

  double frameStart = NowSeconds();
  double dt = lastFrame_ < 0 ? 1.0 / 60 : std::min(frameStart - lastFrame_, kMaxFrameSeconds);
  lastFrame_ = frameStart;
  Engine::Frame(dt);
  const bool last = options_.maxFrames > 0 && frames_ + 1 >= options_.maxFrames;
  // Read back before the swap: the back buffer's content is undefined after it.
  if (last && !options_.screenshotPath.empty()) {
    Renderer* renderer = Engine::GetRenderer();
    if (!renderer || !renderer->WritePng(options_.screenshotPath))
      Log::Error("no screenshot written to " + options_.screenshotPath);
  }
  SDL_GL_SwapWindow(gl_.window);
  if (++frames_ == 1) {
    Log::Info("first frame in " + std::to_string(int(MillisecondsSinceProcessStart() + 0.5)) + " ms");
    // Opening a sound server can take a while; the first picture should not wait for it.
    OpenAudio();
  }
  if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) return false;

  // Vsync usually paces us; the cap holds on fast displays and when vsync is off.
  int rate = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
  double remaining = 1.0 / rate - (NowSeconds() - frameStart);
  if (remaining > 0.001) SDL_Delay(Uint32(remaining * 1000.0));
  return !quit_ && !Engine::QuitRequested();
}

double SdlPlatform::NowSeconds() {
  return double(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

Storage& SdlPlatform::GetStorage() { return *storage_; }

bool SdlPlatform::OpenUrl(const std::string& url) {
  // Only web addresses reach the opener, so an address can never become one of its options
  // or a local file or program.
  if (!IsWebAddress(url)) {
    Log::Error("refused to open a non-web address: " + url);
    return false;
  }
  Log::Info("OpenUrl: " + url);
  // Double fork: the opener is reparented at once, so no zombie is left and nothing waits.
  pid_t child = fork();
  if (child < 0) {
    Log::Error("OpenUrl: fork failed");
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      char* args[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
      execvp(args[0], args);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::vector<std::uint8_t>> SdlPlatform::ReadFile(const std::string& path) {
  return ReadWholeFile(path);
}

std::string SdlPlatform::ExportText(const std::string& fileName, const std::string& text) {
  return ExportBesideSettings(GetStorage().FilePath(), fileName, text);
}

void SdlPlatform::ImportText(const std::string& fileName, std::size_t most, ImportDone done) {
  std::string why;
  auto text = ImportBesideSettings(GetStorage().FilePath(), fileName, most, &why);
  done(std::move(text), why);
}

}  // namespace engine
