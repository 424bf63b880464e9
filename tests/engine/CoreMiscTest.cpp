// The small core services: seeded random draws, the log, JSON entry points, colour parsing
// and the frame clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// The first draw for seed 42 is the published xoshiro256** over splitmix64 value; if it
// changes, seeded replays drift on every target at once.
TEST(CoreRandom, SeedGivesTheSameDrawsOnEveryTarget) {
  Random::Seed(42);
  std::uint64_t first = Random::NextU64();
  int ints[4];
  for (int& v : ints) v = Random::Range(0, 7);
  Random::Seed(42);
  EXPECT_EQ(Random::NextU64(), first);
  for (int v : ints) EXPECT_EQ(Random::Range(0, 7), v);
  EXPECT_EQ(Random::CurrentSeed(), 42u);

  Random::Seed(42);
  EXPECT_EQ(Random::NextU64(), 0x15780b2e0c2ec716ull) << std::hex << first;
}

TEST(CoreRandom, RangesKeepTheirBounds) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = Random::Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
    Vec2 c = Random::InsideUnitCircle();
    ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(Random::Range(4, 4), 4);  // empty range gives its minimum
  EXPECT_EQ(Random::Range(4, 1), 4);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(CoreLog, KeepsLinesCountsErrorsAndHandsOutNewOnes) {
  Log::SetEcho(false);
  Log::Clear();
  Log::Info("hello");
  Log::Error("bad thing");
  EXPECT_EQ(Log::CountErrors(), 1);
  EXPECT_TRUE(Log::Contains("bad"));
  EXPECT_FALSE(Log::Contains("absent"));
  EXPECT_EQ(Log::Format(Log::Lines()[1]), "ERROR: bad thing");
  EXPECT_EQ(Log::TakeNew().size(), 2u);
  Log::Warning("later");
  auto fresh = Log::TakeNew();
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(Log::Format(fresh[0]), "WARN: later");

  for (int i = 0; i < 25000; ++i) Log::Info("spam");  // capped, and errors still counted
  EXPECT_LE(Log::Lines().size(), 10000u);
  EXPECT_EQ(Log::CountErrors(), 1);
  EXPECT_LE(Log::TakeNew().size(), 10000u);
  Log::Clear();
  Log::SetEcho(true);
}

TEST(CoreJson, ParseNeverThrows) {
  Json j;
  std::string err;
  EXPECT_TRUE(ParseJson(R"({"a":[1,2],"b":"x"})", j, &err));
  EXPECT_EQ(j["a"][1], 2);
  EXPECT_FALSE(ParseJson("{\"a\":", j, &err));
  EXPECT_TRUE(j.is_null());
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(ParseJson("", j, nullptr));
  Json bad = std::string("\xff\xfe");
  EXPECT_FALSE(DumpJson(bad).empty());  // invalid UTF-8 is replaced, not thrown over
}

TEST(CoreColor, FromHex) {
  struct Case { const char* text; Color want; };
  for (Case c : {Case{"#FF0000", {1, 0, 0, 1}}, Case{"#00ff0080", {0, 1, 0, 128 / 255.0f}},
                 Case{"0000FF", {0, 0, 1, 1}}, Case{"#12345", Color::White()}, Case{"#GG0000", Color::White()},
                 Case{"", Color::White()}, Case{nullptr, Color::White()}})
    EXPECT_EQ(Color::FromHex(c.text), c.want) << (c.text ? c.text : "null");
}

TEST(CoreTime, AdvanceScalesGameTimeOnly) {
  Time::Reset();
  Time::timeScale = 0.5f;
  Time::Advance(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
  EXPECT_DOUBLE_EQ(Time::time, 0.05);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 0.1);
  EXPECT_EQ(Time::frameCount, 1u);
  Time::timeScale = 0;
  Time::Advance(-1);  // a clock that stepped back counts as no time
  EXPECT_DOUBLE_EQ(Time::time, 0.05);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 0.1);
  Time::Reset();
}

}  // namespace
