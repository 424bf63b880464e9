// Input: the primary pointer (first touch, else the left mouse button), the back key, and
// press/release routing to UI buttons. Backends feed raw events; the engine latches them
// once per frame so "pressed this frame" means the same thing on every target.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Button;

class Input {
 public:
  // --- read by the game ----------------------------------------------------------
  static bool PointerPressed();   // went down this frame
  static bool PointerHeld();      // down now (also in the frame it was pressed)
  static bool PointerReleased();  // went up this frame
  static Vec2 PointerScreen();    // pixels, origin bottom-left
  // The own timestamps (seconds, on the backend's event clock) of the latest press and
  // release: gestures are timed by the finger, not by the frames that latch its events.
  static double PointerPressTime();
  static double PointerReleaseTime();
  // PointerScreen through the main camera (the screen point itself when there is none).
  static Vec2 PointerWorld();
  static int TouchCount();
  static bool BackReleased();     // the back key (Escape, browser back) went up this frame

  // The keys the game plays by. A key's auto-repeat counts as another press.
  enum class Key { Digit1, Digit2, Digit3, Tab, Left, Right, Up, Down, Enter, Space, R, Escape, Count };
  static bool KeyPressed(Key k);  // went down this frame
  static bool KeyHeld(Key k);
  static bool KeyReleased(Key k);  // went up this frame
  // A browser's KeyboardEvent.key name ("ArrowLeft", "Enter", " ", "1", "r" ...); false when
  // the game has no use for it.
  static bool KeyFromName(const char* name, Key& out);
  // Input this frame or waiting for the next one (a held pointer counts).
  static bool Busy();
  // The button that took the current press, while the pointer is down on it.
  static Button* PressedButton();
  static const std::vector<Button*>& Buttons();  // every enabled button, in registration order
  static Button* ButtonAt(Vec2 world);           // the button a press there would go to, or null

  // --- fed by backends (any time between frames) ---------------------------------
  enum class Source { Mouse, Touch };
  // Mouse ids are buttons: kMouseLeft is the primary one, other buttons are ignored.
  // Touch ids are the platform's finger ids. Synthetic mouse events that a platform makes
  // from touches should not be fed (a press would be seen twice otherwise).
  static constexpr long kMouseLeft = 0;
  // Screen position in pixels with origin top-left (as windows report it). `time` is the
  // event's own timestamp in seconds, any origin but one clock per backend; without one the
  // event is stamped with the engine's real time when it is fed.
  static constexpr double kFeedTime = -1;
  static void FeedPointerDown(Source src, long id, float x, float y, double time = kFeedTime);
  static void FeedPointerMove(Source src, long id, float x, float y);
  static void FeedPointerUp(Source src, long id, float x, float y, double time = kFeedTime);
  static void FeedBack();
  // Escape going up is also the back key. `repeat`: the platform's auto-repeat of a held key.
  static void FeedKey(Key k, bool down, bool repeat = false);
  static void FeedScreenSize(int width, int height);

  // Called by the engine loop at the start of each frame. Latches at most one press or
  // release of the primary pointer per frame (later events wait for the next frame, so a
  // tap shorter than a frame is still seen), then routes it to the buttons.
  static void BeginFrame();
  static void Reset();

 private:
  static void RouteButtons();
  static void LatchKeys();
};

// A pressable area on a node: a local rectangle (centred on the node, scaled by its world
// scale). The topmost visible button under a press receives it; a release over the same
// button clicks it. Topmost: higher sortingLayer, then higher sortingOrder, then later in
// scene order. On release, onRelease and the release listeners run first, then (if over the
// button) onClick.
class Button : public Component {
 public:
  Vec2 size{1, 1};
  int sortingLayer = 0;  // higher layers and orders are on top
  int sortingOrder = 0;
  bool interactable = true;
  bool focusable = true;  // reached by the arrow keys; screen-wide blockers are not
  std::vector<std::function<void()>> onClick;
  std::function<void()> onPress;    // pointer went down on it
  std::function<void()> onRelease;  // pointer went up (clicked or not)
  // More press and release listeners, run after onPress / onRelease: decorations (press
  // feedback, sounds) hook in here without taking the slots from the button's owner.
  std::vector<std::function<void()>> pressListeners;
  std::vector<std::function<void()>> releaseListeners;

  ~Button() override;

  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  void RemoveAllListeners() { onClick.clear(); }
  bool ContainsWorld(Vec2 world) const;
  bool IsPressed() const { return pressed_; }
  void Click();  // as if tapped (automation, tests): runs the onClick listeners

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Input;
  bool pressed_ = false;
  bool registered_ = false;
};

}  // namespace engine
