// The engine loop. A backend calls Frame() once per frame with the real seconds elapsed;
// nothing here blocks or spins. Order within a frame:
//   time -> input -> starts -> OnFrame -> routines -> tweens -> physics -> OnLateFrame
//   -> render -> end-of-frame routines -> destroyed nodes -> pending scene load
#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Platform;
class Renderer;

struct EngineConfig {
  std::uint64_t seed = 0;         // 0 = a fresh seed from the clock
  std::string contentDir;         // content folder (data files)
  std::string assetsDir;          // generated art, sounds and font
  int screenWidth = 1080;         // pixels
  int screenHeight = 1920;
  bool render = true;             // false: no GL (pure logic tests)
};

class Engine {
 public:
  // Sets up every engine service over the platform. Returns false (and logs) on failure.
  static bool Init(Platform& platform, const EngineConfig& config);
  static void Frame(double realSeconds);
  // App going to the background (true) or back (false): pause hooks, settings saved.
  static void Pause(bool paused);
  static void Resize(int widthPixels, int heightPixels);
  // Quits normally: unsaved settings are saved, scene destroyed.
  static void Shutdown();
  static bool QuitRequested();
  // What the next frame is needed for. Every: a tween, an animating component (IsAnimating),
  // input, a pending start or scene load, a routine waiting for the next frame. Clock: only
  // routines waiting out a time, which a backend may serve with sparse frames, since nothing
  // moves meanwhile. None: the next frame would draw the same; a backend may stop drawing
  // and go on at the next input.
  enum class FrameNeed { None, Clock, Every };
  static FrameNeed NextFrameNeed();
  static bool NeedsFrame() { return NextFrameNeed() != FrameNeed::None; }
  static void RequestQuit();

  static Platform& GetPlatform();
  static bool HasPlatform();  // false before Init
  static void Announce(const char* text);  // through the platform, when there is one
  static const EngineConfig& Config();
  static Renderer* GetRenderer();  // null when rendering is off
  static bool InFrame();
  static int ScreenWidth();
  static int ScreenHeight();
};

}  // namespace engine
