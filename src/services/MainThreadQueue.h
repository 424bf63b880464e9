// Hands outside services' events to the main thread: services post from any thread, the
// game runs them once a frame, so no handler ever runs inside a service's own call.
#pragma once
#include <cstddef>
#include <functional>

class MainThreadQueue {
 public:
  static void Post(std::function<void()> task);  // any thread
  // Runs the tasks posted before this call, in order (main thread, once a frame). Tasks
  // posted while it runs wait for the next drain.
  static void Drain();
  static std::size_t Pending();
  static void Clear();  // a new run: nothing from an earlier one
};
