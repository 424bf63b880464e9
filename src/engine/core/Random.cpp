// The engine's shared stream: every draw of effects and presentation comes from here.
#include "engine/core/Random.h"

#include "engine/core/RandomStream.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a draw made during another file's static setup
// still finds a constructed stream.
RandomStream& State() {
  static RandomStream r;
  return r;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { State().Seed(seed); }

std::uint64_t Random::CurrentSeed() { return State().SeedValue(); }

std::uint64_t Random::NextU64() { return State().NextU64(); }

int Random::Range(int minInclusive, int maxExclusive) { return State().Range(minInclusive, maxExclusive); }

float Random::Value() { return State().Value(); }

// Scales one draw linearly: Range(2, 6) with a draw of 0.25 gives 3.
float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec2 Random::InsideUnitCircle() {
  // Points from the enclosing square are redrawn until one falls inside, so the number of draws
  // taken from the stream varies per call.
  for (;;) {
    Vec2 p{Value() * 2 - 1, Value() * 2 - 1};
    if (p.x * p.x + p.y * p.y <= 1) return p;
  }
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Value() * 2 - 1, Value() * 2 - 1, Value() * 2 - 1};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}

}  // namespace engine
