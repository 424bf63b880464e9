#pragma once
// A frame drawn twice, with one of the renderer's passes off and then on, for tests that a
// pass changes what is drawn by no more than rounding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Renderer.h"

struct DrawnBothWays {
  std::vector<std::uint8_t> pixels[2];
  double counted[2] = {0, 0};  // what `count` read after each frame
  bool drawn = false;          // false: no offscreen GL here (the test skips) or a fault

  // How many channel values differ by more than `by`.
  int Differ(int by) const {
    int n = 0;
    for (size_t i = 0; i < pixels[0].size() && i < pixels[1].size(); ++i)
      n += std::abs(int(pixels[0][i]) - int(pixels[1][i])) > by;
    return n;
  }
};

// Draws 3 frames of `o.scene` for each setting of `pass`; call it through ASSERT_NO_FATAL_FAILURE
// and return when the answer is not `drawn`.
inline void DrawBothWays(const engine::Harness::Options& o,
                         const std::function<void(engine::Renderer*, bool)>& pass,
                         const std::function<double(engine::Renderer*)>& count, DrawnBothWays& out) {
  for (int on = 0; on < 2; ++on) {
    engine::Harness h(o);
    ASSERT_TRUE(h.Ok());
    if (!h.Rendering()) GTEST_SKIP() << "no offscreen GL on this machine";
    engine::Renderer* r = engine::Engine::GetRenderer();
    pass(r, on == 1);
    h.Frames(3);
    out.counted[on] = count(r);
    int w = 0, hh = 0;
    ASSERT_TRUE(r->ReadPixels(out.pixels[on], w, hh));
  }
  ASSERT_EQ(out.pixels[0].size(), out.pixels[1].size());
  out.drawn = true;
}
