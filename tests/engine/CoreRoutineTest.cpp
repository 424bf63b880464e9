// Routines and delayed actions: game-time and real-time waits, time scale 0, owners that
// are hidden or destroyed, end-of-frame actions, nesting and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "EngineFixture.h"

using namespace engine;

namespace {

struct CoreRoutine : EngineFixture {
  Node* owner = nullptr;
  void SetUp() override {
    // A fatal failure in the base set-up returns only from that function. This wrapper stops here
    // as well, before a scene that may not exist is used.
    ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
    owner = Scene::Current()->CreateNode("Owner");
  }
};

TEST_F(CoreRoutine, DelayRunsOnceAfterItsGameTime) {
  int runs = 0;
  std::uint64_t ranAt = 0;
  Extensions::StartDelayAction(owner, 0.2f, [&] { ++runs; ranAt = Time::frameCount; });
  // Eleven frames of 1/60 s make about 0.183 s, still short of the 0.2 s delay.
  Frames(11);
  EXPECT_EQ(runs, 0);
  Frames(1);  // game time reaches 0.2 s in frame 12 (sums of 1/60 fall a hair short)
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranAt, 12u);
  Frames(30);
  EXPECT_EQ(runs, 1);
}

TEST_F(CoreRoutine, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  int game = 0, real = 0;
  Extensions::StartDelayAction(owner, 0.2f, [&] { ++game; });
  Extensions::StartRealDelayAction(owner, 0.2f, [&] { ++real; });
  Time::timeScale = 0;
  // Sixty frames are a full second of real time but no game time at all.
  Frames(60);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::timeScale = 1;
  // The game wait still needs its full twelve frames, 11 here and 1 below, since the frozen ones
  // counted for nothing.
  Frames(11);
  EXPECT_EQ(game, 0);
  Frames(1);
  EXPECT_EQ(game, 1);
}

// Hiding the owner (or an ancestor) ends its routines for good; showing it again does
// not bring them back. A destroyed owner likewise.
TEST_F(CoreRoutine, HiddenOrDestroyedOwnerNeverRunsTheAction) {
  Node* child = owner->CreateChild("Child");
  Node* other = Scene::Current()->CreateNode("Other");
  int runs = 0;
  RoutineHandle h1 = Extensions::StartDelayAction(child, 0.2f, [&] { ++runs; });
  RoutineHandle h2 = Extensions::StartDelayAction(other, 0.2f, [&] { ++runs; });
  Frames(5);
  EXPECT_TRUE(h1.IsRunning());
  // No frame runs between hiding and showing, so the routine has to end inside SetActive itself.
  // Its owner is the child, which is hidden only through its parent.
  owner->SetActive(false);
  owner->SetActive(true);
  other->Destroy();
  EXPECT_FALSE(h1.IsRunning());
  EXPECT_FALSE(h2.IsRunning());
  Frames(30);
  EXPECT_EQ(runs, 0);

  owner->SetActive(false);
  // On a hidden owner the action does not start at all: the handle is already dead, and showing
  // the owner later does not revive it.
  EXPECT_FALSE(Extensions::StartDelayAction(owner, 0.1f, [&] { ++runs; }).IsRunning());
  owner->SetActive(true);
  Frames(30);
  EXPECT_EQ(runs, 0);
}

TEST_F(CoreRoutine, StartRunsAtOnceUpToTheFirstWait) {
  std::vector<std::string> steps;
  // The list comes in as a parameter because a coroutine keeps copies of its parameters, while
  // captures stay in the lambda object.
  auto body = [](std::vector<std::string>* s) -> Routine {
    s->push_back("begin");
    co_await WaitNextFrame{};
    s->push_back("next");
    co_await WaitSeconds(0);  // zero waits still give up the frame
    s->push_back("after zero");
  };
  owner->StartRoutine(body(&steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "next"}));
  Frames(1);
  EXPECT_EQ(steps.back(), "after zero");
}

// End-of-frame actions run after the frame's late hooks, in the same frame.
TEST_F(CoreRoutine, EndOfFrameActionRunsAfterLateFrame) {
  struct Late : Component {
    std::vector<std::string>* log;
    bool scheduled = false;
    void OnFrame() override {
      // Without this guard an end-of-frame action would be scheduled in frame 2 as well and add an
      // "eof 2" entry.
      if (scheduled) return;
      scheduled = true;
      Extensions::StartActionEndOfFrame(this, [this] { log->push_back("eof " + std::to_string(Time::frameCount)); });
    }
    void OnLateFrame() override { log->push_back("late " + std::to_string(Time::frameCount)); }
  };
  std::vector<std::string> log;
  owner->AddComponent<Late>()->log = &log;
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"late 1", "eof 1", "late 2"}));
}

TEST_F(CoreRoutine, YielderReturnsOneObjectPerDelay) {
  WaitForSeconds* a = Yielder::Get(1.5f);
  size_t size = Yielder::Size();
  EXPECT_EQ(Yielder::Get(1.5f), a);
  EXPECT_EQ(Yielder::Size(), size);
  EXPECT_NE(Yielder::Get(0.3f), a);
  // Read after the 0.3 s object was added, so a pointer handed out earlier must stay good when
  // further delays are cached.
  EXPECT_FLOAT_EQ(a->seconds, 1.5f);
}

// A routine that hides its own owner is stopped once it suspends, without crashing.
TEST_F(CoreRoutine, RoutineMayHideItsOwner) {
  int after = 0;
  auto blink = [](Node* n, int* after) -> Routine {
    co_await WaitSeconds(0.05f);
    // The routine is still executing here, so it cannot be torn down on the spot. It runs on to
    // its next co_await and is dropped there; a change in after would show that it was resumed.
    n->SetActive(false);
    co_await WaitNextFrame{};
    ++*after;
  };
  RoutineHandle h = owner->StartRoutine(blink(owner, &after));
  Frames(10);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Scene::Current()->RoutineCount(), 0u);
}

TEST_F(CoreRoutine, AwaitingARoutineRunsItToTheEnd) {
  std::vector<std::string> steps;
  auto inner = [](std::vector<std::string>* s) -> Routine {
    s->push_back("inner start");
    co_await WaitSeconds(0.1f);
    s->push_back("inner end");
  };
  // This routine never waits, so awaiting it costs no frame: outer goes straight on into inner,
  // and both first entries are there before StartRoutine returns.
  auto quick = [](std::vector<std::string>* s) -> Routine {
    s->push_back("quick");
    co_return;
  };
  // quick and inner are reached through captures, so this lambda object must outlive the routine
  // it starts; as a local of the test it does.
  auto outer = [&](std::vector<std::string>* s) -> Routine {
    co_await quick(s);
    co_await inner(s);
    s->push_back("outer end");
  };
  RoutineHandle h = owner->StartRoutine(outer(&steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"quick", "inner start"}));
  // The 0.1 s wait takes six frames of 1/60 s, and outer finishes in the same frame as inner.
  Frames(6);
  EXPECT_EQ(steps, (std::vector<std::string>{"quick", "inner start", "inner end", "outer end"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(CoreRoutine, StopEndsARoutineAndAFailingOneIsLogged) {
  int runs = 0;
  RoutineHandle h = Extensions::StartDelayAction(owner, 0.1f, [&] { ++runs; });
  h.Stop();
  Extensions::StartDelayAction(owner, 0.1f, [] { throw std::runtime_error("action broke"); });
  // Counted before the frames run, so errors already in the log do not matter. Exactly one more
  // means the stopped action added none and the failing one did not repeat.
  int errors = Log::CountErrors();
  Frames(10);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Log::CountErrors(), errors + 1);
  EXPECT_TRUE(Log::Contains("action broke"));
  EXPECT_EQ(Scene::Current()->RoutineCount(), 0u);
}

TEST_F(CoreRoutine, LongStallCountsAtMostAQuarterSecondOfGameTime) {
  int runs = 0;
  Extensions::StartDelayAction(owner, 0.3f, [&] { ++runs; });
  Engine::Frame(5.0);  // a tab switch
  EXPECT_NEAR(Time::time, 0.25, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup, 5.0, 1e-9);
  EXPECT_EQ(runs, 0);
  // The stall gave 0.25 s of game time, and three frames of 1/60 s add the missing 0.05 s to reach
  // 0.3 s.
  Frames(3);
  EXPECT_EQ(runs, 1);
}

}  // namespace
