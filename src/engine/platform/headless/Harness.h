// The headless runner as a test harness: boots a scene on a virtual clock with a fresh
// profile and a seed, sends pointer and key input, and reads nodes, settings, log and
// sounds. The automation protocol of the headless app is a thin JSON face on this class.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;

// Registers the scenes a harness can boot; the app layer defines it (apps/common).
void RegisterHarnessScenes();

class Harness {
 public:
  struct Options {
    std::string scene = "GameScene";
    std::uint64_t seed = 1;
    std::string profileDir;      // empty: a fresh temporary folder, removed afterwards
    std::string contentDir;      // empty: the built-in content folder
    int width = 1080, height = 1920;
    bool render = false;         // true: offscreen GL (needed for screenshots)
    std::string assetsDir;       // empty: the built assets folder
    // With render: false draws only when a screenshot is taken (the frame as it stands
    // then), sparing the per-frame cost of software GL in long scripted runs.
    bool drawEveryFrame = true;
    // Stored settings written (and saved) into the profile before the scene loads, as if
    // an earlier run had left them: e.g. {"Tutorial", 1} for a player past the tutorial.
    std::map<std::string, std::variant<int, float, std::string>> settings;
    bool canVibrate = true;  // false: a device with no vibration motor
  };

  explicit Harness(Options options);
  Harness() : Harness(Options{}) {}
  ~Harness();  // quits normally (unsaved settings are saved)
  Harness(const Harness&) = delete;

  bool Ok() const;  // the engine and the scene started
  static constexpr double kFrame = 1.0 / 60.0;

  // --- clock -------------------------------------------------------------------------
  void Frames(int n);              // n frames of 1/60 s real time
  void Seconds(double gameSeconds);  // frames until this much game time has passed
  std::uint64_t Frame() const;
  double GameTime() const;

  // --- input (the state the pointer has from the next frame on) -----------------------
  void PointerDown(Vec2 world);
  void PointerMove(Vec2 world);
  void PointerUp(Vec2 world);
  void PointerDownScreen(Vec2 pixelsTopLeft);
  void PointerMoveScreen(Vec2 pixelsTopLeft);
  void PointerUpScreen(Vec2 pixelsTopLeft);
  // Down at `from`, `frames` held frames moving in a straight line, up at `to`; one frame per step.
  void Drag(Vec2 from, Vec2 to, int frames);
  void Tap(Vec2 world);            // down, one frame, up, one frame
  void Back();                     // the back key released (takes effect next frame)
  bool Click(const std::string& buttonNode);  // false when no such visible button

  // --- lifecycle -----------------------------------------------------------------------
  void Pause();
  void Resume();
  void Reload();                   // loads the current scene again
  void Quit();                     // normal quit; the harness is finished afterwards

  // --- reading -------------------------------------------------------------------------
  Node* Find(const std::string& name) const;  // visible or hidden, scene or kept nodes
  std::vector<std::string> TakeSounds();      // clips started since the last call
  std::vector<std::string> TakeAnnounced();   // texts said to screen readers since the last call
  bool Screenshot(const std::string& pngPath);  // needs render = true
  Vec2 WorldToScreen(Vec3 world) const;       // pixels, top-left origin
  const std::string& ProfileDir() const;
  const std::vector<std::string>& OpenedUrls() const;  // addresses the game asked to open
  std::vector<int> TakeVibrations();                   // pulse lengths (ms) asked for since the last call
  // The window's new size, as a desktop window resized after the start: the scene keeps what
  // it was built for. A drawn run stays within its offscreen surface (false beyond it).
  bool Resize(int width, int height);
  bool Finished() const;        // after Quit(): no more frames run
  bool QuitRequested() const;   // the game asked the app to quit
  bool Rendering() const;       // a GL context is up and the renderer draws

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
