// Timed routines as C++20 coroutines. A routine is owned by a node, resumed by the scene
// between frames, and destroyed (never resumed again) when its owner is hidden or removed.
//
//   Routine Blink(Node* n) { co_await WaitSeconds(0.2f); n->SetActive(false); }
//   node->StartRoutine(Blink(node));
//
// Write routines as functions taking their data as parameters (copied into the routine).
// A capturing lambda coroutine called on the spot keeps its captures in the lambda object,
// which is gone after the first wait: [this]() -> Routine {...}() reads freed memory later.
// Pass the values instead: [](Foo* self) -> Routine {...}(this).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
#include <cstdint>
#include <exception>
#include <memory>

namespace engine {

class Node;

// What a suspended routine waits for. The scheduler reads it before each resume.
struct WaitState {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame };
  Kind kind = Kind::NextFrame;
  double until = 0;  // game or real time at which the wait ends
  std::uint64_t frame = 0;  // frame count when the wait began: never resumed in that frame
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    // A routine awaiting another routine: the scheduler resumes the innermost one.
    coro::coroutine_handle<promise_type> child{};
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logs the failure as an error; the routine ends
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); h_ = o.h_; o.h_ = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { Handle h = h_; h_ = {}; return h; }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // `co_await Other();` inside a routine runs Other to its end, then goes on.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() noexcept;
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }
  // Destroys a routine and any routine it awaits.
  static void DestroyChain(Handle h);

 private:
  void Reset() { if (h_) DestroyChain(h_); h_ = {}; }
  Handle h_{};
};

// Handle to a started routine: lets its starter stop it early or ask if it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  bool IsRunning() const;
  void Stop() const;
  std::uint64_t Id() const { return id_; }

 private:
  std::uint64_t id_ = 0;
};

// --- awaitables ---------------------------------------------------------------
// Each sets the promise's wait state and suspends; the scheduler decides when to resume.

// Waits this many seconds of game time (scaled; stands still at time scale 0).
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes after the current frame has been drawn.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
