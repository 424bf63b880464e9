// Delayed actions and the wait cache used by the game's timed steps.
#pragma once
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class Node;
class Component;

// A reusable wait for a fixed number of game seconds (co_await *Yielder::Get(0.3f)).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
// Awaiting a cached wait behaves like WaitSeconds.
inline WaitSeconds operator co_await(const WaitForSeconds& w) { return WaitSeconds(w.seconds); }

class Yielder {
 public:
  // The same object for every request with an equal delay; entries are never removed.
  static WaitForSeconds* Get(float delay);
  static size_t Size();

 private:
  static std::map<float, std::unique_ptr<WaitForSeconds>>& Cache();
};

class Extensions {
 public:
  // Runs action once after `seconds` of game time, on a routine owned by `owner`.
  static RoutineHandle StartDelayAction(Node* owner, float seconds, std::function<void()> action);
  static RoutineHandle StartDelayAction(Component* owner, float seconds, std::function<void()> action);
  // Runs action once after the current frame has been drawn.
  static RoutineHandle StartActionEndOfFrame(Node* owner, std::function<void()> action);
  static RoutineHandle StartActionEndOfFrame(Component* owner, std::function<void()> action);
  // Runs action once after `seconds` of real time (ignores the time scale).
  static RoutineHandle StartRealDelayAction(Node* owner, float seconds, std::function<void()> action);

  static Routine Delay(std::function<void()> action, float seconds);
  static Routine DelayEndOfFrame(std::function<void()> action);
};

}  // namespace engine
