// A mutex where the build has threads. The web build runs on one thread, and std::mutex
// there links libc++'s system_error messages, which bring printf into the wasm.
#pragma once
#include <mutex>  // std::lock_guard works with either

#ifdef __EMSCRIPTEN__
namespace engine {
struct ThreadLock {
  void lock() {}
  void unlock() {}
};
}  // namespace engine
#else
namespace engine {
using ThreadLock = std::mutex;
}  // namespace engine
#endif
