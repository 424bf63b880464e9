// Routine awaitables and handles. The scheduler itself lives in Scene.cpp.
#include "engine/core/Routine.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// Rethrows the active exception to learn its type. Returning normally lets the coroutine reach its
// final suspend point, where the scheduler sees it as done.
void Routine::promise_type::unhandled_exception() {
#if __cpp_exceptions
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed: unknown exception");
  }
#else
  // Never reached without exceptions; the member must still exist.
  Log::Error("routine failed");
  std::abort();
#endif
}

// Works from the outer routine inwards. The child handle is read first because it lives in the
// promise, which destroy() frees.
void Routine::DestroyChain(Handle h) {
  while (h) {
    Handle child = h.promise().child;
    h.destroy();
    h = child;
  }
}

// Returning true leaves the parent suspended with the child linked, so the scheduler resumes the
// child; returning false continues the parent immediately.
bool Routine::Awaiter::await_suspend(Handle parent) noexcept {
  parent.promise().child = child;
  child.resume();
  if (!child.done()) return true;
  // Finished without waiting: go on at once, like a plain call.
  parent.promise().child = {};
  DestroyChain(child);
  child = {};
  return false;
}

void Routine::Awaiter::await_resume() noexcept {}

// Stores an absolute end time: a wait of 0.5 begun at game time 3.0 ends at 3.5.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitState::Kind::GameSeconds, Time::time + static_cast<double>(seconds), Time::frameCount};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitState::Kind::RealSeconds, Time::realtimeSinceStartup + static_cast<double>(seconds),
                      Time::frameCount};
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitState::Kind::EndOfFrame, 0, Time::frameCount};
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitState::Kind::NextFrame, 0, Time::frameCount};
}

// Looks the routine up by id, so a handle kept after its routine was freed just reads false. Id 0
// marks an empty handle.
bool RoutineHandle::IsRunning() const {
  Scene* s = Scene::Current();
  return id_ != 0 && s && s->IsRunning(id_);
}

void RoutineHandle::Stop() const {
  if (Scene* s = Scene::Current(); s && id_ != 0) s->Stop(id_);
}

}  // namespace engine
