// The one try/catch around code the engine calls on the game's behalf: a throw is logged
// and the frame goes on, so no exception crosses a frame. Builds without exceptions (the
// web) have nothing to catch: our code reports errors by return values there.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Runs f; a throw is logged as the error "<what> failed: <message>". False when f threw.
// Handlers are optional, so an empty std::function (or null pointer) is skipped.
template <class F>
bool Guarded(const char* what, F&& f) {
  if constexpr (std::is_constructible_v<bool, F&>) {
    if (!f) return true;
  }
#if __cpp_exceptions
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed: unknown exception");
  }
  return false;
#else
  (void)what;
  std::forward<F>(f)();
  return true;
#endif
}

}  // namespace engine
