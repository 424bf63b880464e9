// Input: the primary pointer (first touch, else the left mouse button), the back key, and
// press/release routing to UI buttons. Backends feed raw events; the engine latches them
// once per frame so "pressed this frame" means the same thing on every target.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Input {
 public:
  // --- read by the game ----------------------------------------------------------
  static bool PointerPressed();   // went down this frame
  static bool PointerHeld();      // down now (also in the frame it was pressed)
  static bool PointerReleased();  // went up this frame
  static Vec2 PointerScreen();    // pixels, origin bottom-left
  static int TouchCount();
  static bool BackReleased();     // the back key (Escape, browser back) went up this frame

  // --- fed by backends (any time between frames) ---------------------------------
  enum class Source { Mouse, Touch };
  // Screen position in pixels with origin top-left (as windows report it).
  static void FeedPointerDown(Source src, long id, float x, float y);
  static void FeedPointerMove(Source src, long id, float x, float y);
  static void FeedPointerUp(Source src, long id, float x, float y);
  static void FeedBack();
  static void FeedScreenSize(int width, int height);

  // Called by the engine loop at the start of each frame.
  static void BeginFrame();
  static void Reset();
};

// A pressable area on a node: a local rectangle (centred on the node, scaled by its world
// scale). The topmost visible button under a press receives it; a release over the same
// button clicks it.
class Button : public Component {
 public:
  Vec2 size{1, 1};
  int sortingLayer = 0;  // higher layers and orders are on top
  int sortingOrder = 0;
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  std::function<void()> onPress;    // pointer went down on it
  std::function<void()> onRelease;  // pointer went up (clicked or not)

  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  bool ContainsWorld(Vec2 world) const;
  bool IsPressed() const { return pressed_; }
  void Click();  // as if tapped (automation, tests)

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Input;
  bool pressed_ = false;
};

}  // namespace engine
