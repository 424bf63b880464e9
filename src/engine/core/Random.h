// The engine's one seeded random source for effects and presentation (a RandomStream, so a
// seed gives the same run with every standard library and on every target).
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint64_t CurrentSeed();
  static std::uint64_t NextU64();
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();
};

}  // namespace engine
