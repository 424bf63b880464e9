// What every fuzz target shares: a check that stops the run with its reason, and a quiet log
// that does not grow without end over millions of inputs.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

#define FUZZ_CHECK(cond, what)                                                                     \
  do {                                                                                             \
    if (!(cond)) {                                                                                 \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", std::string(what).c_str(), __FILE__, \
                   __LINE__);                                                                      \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)

inline void QuietLog() {
  static bool once = [] {
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)once;
  engine::Log::Clear();
}
