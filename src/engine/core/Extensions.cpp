// Delayed actions on routines, and the cache of reusable waits.
#include "engine/core/Extensions.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

// Yielder keeps one wait object per delay in a static map, and Extensions builds routines that
// wait and then call an action. The Start methods hand such a routine to the owner's node, which
// runs it. Component overloads forward to the Node ones, so a missing owner is handled in one
// place.
std::map<float, std::unique_ptr<WaitForSeconds>>& Yielder::Cache() {
  static std::map<float, std::unique_ptr<WaitForSeconds>> cache;
  return cache;
}

WaitForSeconds* Yielder::Get(float delay) {
  if (std::isnan(delay)) delay = 0;  // NaN would break the map's ordering
  // Creates an empty slot for a new delay, filled just below. Keys match by exact float value, and
  // the pointer stays valid because entries are never erased.
  auto& slot = Cache()[delay];
  if (!slot) slot = std::make_unique<WaitForSeconds>(delay);
  return slot.get();
}

size_t Yielder::Size() { return Cache().size(); }

// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the caller returns.
Routine Extensions::Delay(std::function<void()> action, float seconds) {
  co_await WaitSeconds(std::isnan(seconds) ? 0.0f : seconds);
  if (action) action();
}

Routine Extensions::DelayEndOfFrame(std::function<void()> action) {
  co_await WaitEndOfFrame{};
  if (action) action();
}

namespace {
Routine DelayReal(std::function<void()> action, float seconds) {
  co_await WaitRealSeconds(seconds);
  if (action) action();
}
}  // namespace

RoutineHandle Extensions::StartDelayAction(Node* owner, float seconds, std::function<void()> action) {
  // Without an owner the action never runs and the caller gets an empty handle.
  if (!owner) {
    Log::Error("StartDelayAction: no owner");
    return {};
  }
  return owner->StartRoutine(Delay(std::move(action), seconds));
}

RoutineHandle Extensions::StartDelayAction(Component* owner, float seconds, std::function<void()> action) {
  // A null component becomes a null node and ends in the logged error above.
  return StartDelayAction(owner ? owner->GetNode() : nullptr, seconds, std::move(action));
}

RoutineHandle Extensions::StartActionEndOfFrame(Node* owner, std::function<void()> action) {
  if (!owner) {
    Log::Error("StartActionEndOfFrame: no owner");
    return {};
  }
  return owner->StartRoutine(DelayEndOfFrame(std::move(action)));
}

RoutineHandle Extensions::StartActionEndOfFrame(Component* owner, std::function<void()> action) {
  return StartActionEndOfFrame(owner ? owner->GetNode() : nullptr, std::move(action));
}

RoutineHandle Extensions::StartRealDelayAction(Node* owner, float seconds, std::function<void()> action) {
  if (!owner) {
    Log::Error("StartRealDelayAction: no owner");
    return {};
  }
  return owner->StartRoutine(DelayReal(std::move(action), seconds));
}

}  // namespace engine
