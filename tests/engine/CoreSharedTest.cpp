#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Shared.h"

using engine::MakeShared;
using engine::Shared;
using engine::Weak;

namespace {

struct Counted {
  explicit Counted(int* alive, std::string key = "k") : alive(alive), key(std::move(key)) { ++*alive; }
  ~Counted() { --*alive; }
  int* alive;
  std::string key;
};

}  // namespace

TEST(CoreShared, TheObjectLivesUntilItsLastOwnerAndWeakOnesSeeItGo) {
  int alive = 0;
  Weak<Counted> weak;
  {
    Shared<Counted> a = MakeShared<Counted>(&alive);
    Shared<Counted> b = a;
    weak = b;
    a.reset();
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock(), b);
    Shared<const Counted> c = b;  // a const view shares the same object
    b = nullptr;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(c->key, "k");
  }
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(weak.lock());
  EXPECT_TRUE(Weak<Counted>().expired());
}

// The key is read from the pointer before it is moved into the map: assignment takes its
// right side by reference.
TEST(CoreShared, MovingIntoAMapSlotNamedByTheSamePointerReadsThePointerFirst) {
  int alive = 0;
  std::map<std::string, Shared<Counted>> states;
  auto clip = MakeShared<Counted>(&alive, "idle");
  states[clip->key] = std::move(clip);
  ASSERT_EQ(states.count("idle"), 1u);
  EXPECT_EQ(states["idle"]->key, "idle");
  EXPECT_FALSE(clip);
  auto& slot = states["idle"];
  const auto& same = slot;
  slot = same;  // assigning itself keeps it
  EXPECT_EQ(alive, 1);
  states.clear();
  EXPECT_EQ(alive, 0);
}

// The native mixer drops clips on the audio thread while the game copies them.
TEST(CoreShared, CopiesAndReleasesFromTwoThreadsLeaveNothingBehind) {
  int alive = 0;
  {
    auto clip = MakeShared<Counted>(&alive);
    Weak<Counted> weak = clip;
    auto churn = [&] {
      for (int i = 0; i < 20000; ++i) {
        Shared<Counted> copy = clip;
        Shared<Counted> again = weak.lock();
        ASSERT_EQ(copy, again);
      }
    };
    std::thread other(churn);
    churn();
    other.join();
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}
