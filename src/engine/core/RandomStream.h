// One xoshiro256** stream with our own range mapping: the engine's shared Random is one,
// and the dealer keeps one of its own so a game's deals follow from its seed alone.
#pragma once
#include <array>
#include <cstdint>

namespace engine {

class RandomStream {
 public:
  RandomStream();
  explicit RandomStream(std::uint64_t seed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t SeedValue() const { return seed_; }
  std::uint64_t NextU64();
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  float Value();  // [0, 1]

 private:
  std::array<std::uint64_t, 4> s_;
  std::uint64_t seed_ = 0;
};

}  // namespace engine
