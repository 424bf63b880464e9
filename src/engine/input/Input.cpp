// Pointer, back key and button routing: raw events queue up between frames and are
// latched into per-frame states in BeginFrame.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

struct Event {
  enum class Kind { Down, Move, Up } kind;
  Input::Source src;
  long id;
  float x, y;
  double time = 0;
};

struct KeyEvent {
  Input::Key key;
  bool down;
};
constexpr int kKeys = static_cast<int>(Input::Key::Count);

// Key changes waiting for their frame: a few at most, so a small ring (a full one drops the newest).
struct KeyQueue {
  std::array<KeyEvent, 32> ring;
  int head = 0, size = 0;
  bool Empty() const { return size == 0; }
  const KeyEvent& Front() const { return ring[size_t(head)]; }
  void Pop() { head = (head + 1) % 32, --size; }
  void Push(KeyEvent e) {
    if (size < 32) ring[size_t((head + size++) % 32)] = e;
  }
  void Clear() { head = size = 0; }
};

struct State {
  std::vector<Event> queue;  // a few a frame: a vector is smaller code than a deque
  KeyQueue keyQueue;
  std::array<bool, kKeys> keyHeld{}, keyPressed{}, keyReleased{};
  int pendingBack = 0;
  int width = 0, height = 0;

  bool pressed = false, held = false, released = false, back = false;
  Vec2 pos;  // top-left origin
  double pressTime = 0, releaseTime = 0;
  bool primaryActive = false;
  Input::Source primarySrc = Input::Source::Mouse;
  long primaryId = 0;
  std::vector<long> touches;  // fingers down, in the order they came

  std::vector<Button*> buttons;  // registration order
  Button* pressedButton = nullptr;
};

// Never destroyed: buttons may unregister from static destructors at exit.
State& S() {
  static State* s = new State;
  return *s;
}

bool IsPrimary(const State& s, const Event& e) {
  if (!s.primaryActive || e.src != s.primarySrc) return false;
  return e.src == Input::Source::Mouse ? e.id == Input::kMouseLeft : e.id == s.primaryId;
}

// Applies one event; returns false (leaving the state untouched) when it would be a
// second press/release of the primary pointer in this frame.
bool Apply(State& s, const Event& e, bool& transitioned) {
  using K = Event::Kind;
  const bool touch = e.src == Input::Source::Touch;
  switch (e.kind) {
    case K::Down: {
      if (touch && std::find(s.touches.begin(), s.touches.end(), e.id) != s.touches.end()) return true;
      if (!touch && e.id != Input::kMouseLeft) return true;
      if (s.primaryActive) {  // a second finger (or the mouse under a finger) is ignored
        if (touch) s.touches.push_back(e.id);
        return true;
      }
      if (transitioned) return false;
      if (touch) s.touches.push_back(e.id);
      s.primaryActive = true;
      s.primarySrc = e.src;
      s.primaryId = e.id;
      s.pressed = s.held = true;
      s.pos = {e.x, e.y};
      s.pressTime = e.time;
      transitioned = true;
      return true;
    }
    case K::Move:
      if (IsPrimary(s, e) || (!s.primaryActive && !touch)) s.pos = {e.x, e.y};
      return true;
    case K::Up: {
      const bool primary = IsPrimary(s, e);
      if (primary && transitioned) return false;
      if (touch) s.touches.erase(std::remove(s.touches.begin(), s.touches.end(), e.id), s.touches.end());
      if (primary) {
        s.primaryActive = false;
        s.held = false;
        s.released = true;
        s.pos = {e.x, e.y};
        s.releaseTime = e.time;
        transitioned = true;
      }
      return true;
    }
  }
  return true;
}

// Scene order as a path of sibling indices from the top; later in the list = drawn later.
std::vector<int> ScenePath(const Node* n) {
  std::vector<int> path;
  for (; n; n = n->Parent()) path.push_back(n->SiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

bool Above(Button* a, Button* b) {
  if (a->sortingLayer != b->sortingLayer) return a->sortingLayer > b->sortingLayer;
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
  return ScenePath(a->GetNode()) > ScenePath(b->GetNode());
}

Button* TopmostAt(const State& s, Vec2 world) {
  Button* best = nullptr;
  for (Button* b : s.buttons) {
    if (!b->interactable || !b->IsActiveAndEnabled() || !b->ContainsWorld(world)) continue;
    if (!best || Above(b, best)) best = b;
  }
  return best;
}

}  // namespace

void Input::RouteButtons() {
  State& s = S();
  if (!s.pressed && !s.released) return;
  if (s.released && s.pressedButton) {
    Button* b = s.pressedButton;
    s.pressedButton = nullptr;
    b->pressed_ = false;
    const Vec2 world = Input::PointerWorld();
    const bool over = b->interactable && b->IsActiveAndEnabled() && b->ContainsWorld(world);
    auto onRelease = b->onRelease;
    auto releaseListeners = b->releaseListeners;  // copies: a handler may remove the button
    Guarded("button release handler", onRelease);
    for (auto& f : releaseListeners) Guarded("button release listener", f);
    // The release handler may have switched the button off or removed it: the registry,
    // not the button, says whether it is still there to be clicked.
    if (over && std::find(s.buttons.begin(), s.buttons.end(), b) != s.buttons.end()) {
      auto listeners = b->onClick;  // a listener may rebind the button's listeners
      for (auto& f : listeners) Guarded("button click handler", f);
    }
  }
  if (s.pressed && Camera::Main()) {
    if (Button* b = TopmostAt(s, Input::PointerWorld())) {
      b->pressed_ = true;
      s.pressedButton = b;
      auto onPress = b->onPress;
      auto pressListeners = b->pressListeners;
      Guarded("button press handler", onPress);
      for (auto& f : pressListeners) Guarded("button press listener", f);
    }
  }
}

// --- reading ---------------------------------------------------------------------------

bool Input::PointerPressed() { return S().pressed; }
bool Input::PointerHeld() { return S().held; }
double Input::PointerPressTime() { return S().pressTime; }
double Input::PointerReleaseTime() { return S().releaseTime; }
bool Input::PointerReleased() { return S().released; }
Vec2 Input::PointerScreen() {
  const State& s = S();
  return {s.pos.x, s.height > 0 ? static_cast<float>(s.height) - s.pos.y : s.pos.y};
}
Vec2 Input::PointerWorld() {
  const Vec2 screen = PointerScreen();
  if (const Camera* cam = Camera::Main()) return cam->ScreenToWorld(screen).xy();
  return screen;
}
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
bool Input::BackReleased() { return S().back; }
bool Input::KeyPressed(Key k) { return k < Key::Count && S().keyPressed[static_cast<int>(k)]; }
bool Input::KeyHeld(Key k) { return k < Key::Count && S().keyHeld[static_cast<int>(k)]; }
bool Input::KeyReleased(Key k) { return k < Key::Count && S().keyReleased[static_cast<int>(k)]; }

bool Input::KeyFromName(const char* name, Key& out) {
  static const struct {
    const char* name;
    Key key;
  } kNames[] = {{"1", Key::Digit1},   {"2", Key::Digit2},       {"3", Key::Digit3},
                {"Tab", Key::Tab},    {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
                {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {"Enter", Key::Enter},
                {" ", Key::Space},    {"Space", Key::Space},    {"r", Key::R},
                {"R", Key::R},        {"Escape", Key::Escape}};
  if (!name) return false;
  for (const auto& n : kNames)
    if (std::strcmp(n.name, name) == 0) {
      out = n.key;
      return true;
    }
  return false;
}
Button* Input::PressedButton() { return S().pressedButton; }
const std::vector<Button*>& Input::Buttons() { return S().buttons; }
Button* Input::ButtonAt(Vec2 world) { return TopmostAt(S(), world); }

// --- feeding ---------------------------------------------------------------------------

namespace {
double Stamp(double time) { return time == Input::kFeedTime ? Time::realtimeSinceStartup : time; }
}  // namespace

void Input::FeedPointerDown(Source src, long id, float x, float y, double time) {
  S().queue.push_back({Event::Kind::Down, src, id, x, y, Stamp(time)});
}
void Input::FeedPointerMove(Source src, long id, float x, float y) {
  auto& q = S().queue;
  // Consecutive moves of one pointer collapse into the latest.
  if (!q.empty() && q.back().kind == Event::Kind::Move && q.back().src == src && q.back().id == id) {
    q.back().x = x;
    q.back().y = y;
    return;
  }
  q.push_back({Event::Kind::Move, src, id, x, y});
}
void Input::FeedPointerUp(Source src, long id, float x, float y, double time) {
  S().queue.push_back({Event::Kind::Up, src, id, x, y, Stamp(time)});
}
void Input::FeedBack() { ++S().pendingBack; }
void Input::FeedKey(Key k, bool down, bool repeat) {
  if (k >= Key::Count) return;
  State& s = S();
  // A repeat is a fresh press of a key that stays down.
  if (down && repeat) s.keyQueue.Push({k, false});
  s.keyQueue.Push({k, down});
  if (k == Key::Escape && !down) ++s.pendingBack;
}
void Input::FeedScreenSize(int width, int height) {
  S().width = width;
  S().height = height;
}

// --- per frame -------------------------------------------------------------------------

void Input::BeginFrame() {
  State& s = S();
  s.pressed = s.released = false;
  s.back = s.pendingBack > 0;
  if (s.back) --s.pendingBack;
  bool transitioned = false;
  size_t applied = 0;
  while (applied < s.queue.size() && Apply(s, s.queue[applied], transitioned)) ++applied;
  s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(applied));
  RouteButtons();
  LatchKeys();
}

// At most one change per key and frame, as with the pointer: a press and release sent
// together show as pressed in one frame and released in the next.
void Input::LatchKeys() {
  State& s = S();
  s.keyPressed.fill(false);
  s.keyReleased.fill(false);
  std::array<bool, kKeys> changed{};
  while (!s.keyQueue.Empty()) {
    const KeyEvent e = s.keyQueue.Front();
    const int i = static_cast<int>(e.key);
    if (e.down != s.keyHeld[i]) {
      if (changed[i]) break;
      changed[i] = true;
      s.keyHeld[i] = e.down;
      (e.down ? s.keyPressed : s.keyReleased)[i] = true;
    }
    s.keyQueue.Pop();
  }
}

bool Input::Busy() {
  const State& s = S();
  const auto any = [](const std::array<bool, kKeys>& a) {
    return std::find(a.begin(), a.end(), true) != a.end();
  };
  return !s.queue.empty() || s.pendingBack > 0 || s.pressed || s.held || s.released || s.back ||
         !s.keyQueue.Empty() || any(s.keyPressed) || any(s.keyReleased);
}

void Input::Reset() {
  State& s = S();
  s.queue.clear();
  s.pendingBack = 0;
  s.pressed = s.held = s.released = s.back = false;
  s.keyQueue.Clear();
  s.keyHeld.fill(false);
  s.keyPressed.fill(false);
  s.keyReleased.fill(false);
  s.primaryActive = false;
  s.touches.clear();
  if (s.pressedButton) s.pressedButton->pressed_ = false;
  s.pressedButton = nullptr;
}

// --- Button ----------------------------------------------------------------------------

Button::~Button() {
  if (registered_) OnDisable();
}

bool Button::ContainsWorld(Vec2 world) const {
  const Node* n = GetNode();
  if (!n) return false;
  const Vec3 pos = n->Position();
  const Vec3 scale = n->LossyScale();
  const float a = n->Euler().z * kDegToRad;
  const float dx = world.x - pos.x, dy = world.y - pos.y;
  const float lx = dx * std::cos(a) + dy * std::sin(a);
  const float ly = -dx * std::sin(a) + dy * std::cos(a);
  return std::fabs(lx) <= std::fabs(size.x * scale.x) * 0.5f &&
         std::fabs(ly) <= std::fabs(size.y * scale.y) * 0.5f;
}

void Button::Click() {
  auto listeners = onClick;
  for (auto& f : listeners) Guarded("button click handler", f);
}

void Button::OnEnable() {
  if (registered_) return;
  registered_ = true;
  S().buttons.push_back(this);
}

void Button::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  State& s = S();
  s.buttons.erase(std::remove(s.buttons.begin(), s.buttons.end(), this), s.buttons.end());
  if (s.pressedButton == this) s.pressedButton = nullptr;
  pressed_ = false;
}

}  // namespace engine
