// Engine::NeedsFrame: each kind of motion keeps frames coming until it is over, and a
// quiet scene asks for none; the game's board idles once a deal has settled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/GameController.h"
#include "services/GameClock.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/Harness.h"
#include "EngineFixture.h"

using namespace engine;

namespace {

struct CoreIdle : EngineFixture {
  Node* node = nullptr;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
    node = Scene::Current()->CreateNode("N");
    Frames(1);
  }
  // Frames until the engine is quiet; -1 when it still wants frames after `limit`.
  int FramesUntilIdle(int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (!Engine::NeedsFrame()) return i;
      Frames(1);
    }
    return -1;
  }
};

TEST_F(CoreIdle, EachMotionKeepsFramesComingUntilItEnds) {
  using Need = Engine::FrameNeed;
  struct Case {
    std::string name;
    std::function<void(Node*)> start;
    int minFrames, maxFrames;  // frames it must keep the engine awake
    Need need;                 // meanwhile
  };
  const Case cases[] = {
      {"tween", [](Node* n) { tween::Scale(n, 2.0f, 0.5f); }, 29, 32, Need::Every},
      // Only a time is waited: sparse frames do.
      {"delayed action", [](Node* n) { Extensions::StartDelayAction(n, 1.0f, [] {}); }, 59, 62, Need::Clock},
      {"routine waiting frames", [](Node* n) {
         n->StartRoutine([]() -> Routine {
           for (int i = 0; i < 20; ++i) co_await WaitNextFrame();
         }());
       }, 19, 22, Need::Every},
      // A burst of the default 0.6-1.2 s particles on enable.
      {"particles", [](Node* n) { n->AddComponent<ParticleEmitter>(); }, 36, 74, Need::Every},
      {"pointer held", [](Node*) { Input::FeedPointerDown(Input::Source::Touch, 1, 10, 10); }, 600, 600, Need::Every},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene::LoadNow("Empty");
    Input::Reset();
    node = Scene::Current()->CreateNode("N");
    Frames(1);
    ASSERT_FALSE(Engine::NeedsFrame()) << "an empty scene wants frames";
    c.start(node);
    EXPECT_TRUE(Engine::NeedsFrame()) << "asked for no frame right after it began";
    Frames(1);
    EXPECT_EQ(Engine::NextFrameNeed(), c.need);
    const int left = FramesUntilIdle(c.maxFrames);
    const int n = left < 0 ? -1 : left + 1;  // the frame after the start counts
    if (c.minFrames == 600) {
      EXPECT_EQ(n, -1);
    } else {
      EXPECT_GE(n, c.minFrames);
      EXPECT_LE(n, c.maxFrames);
    }
  }
}

TEST_F(CoreIdle, ReleaseAndBackKeyEachGetTheirFrame) {
  Input::FeedPointerDown(Input::Source::Touch, 1, 10, 10);
  Frames(2);
  Input::FeedPointerUp(Input::Source::Touch, 1, 10, 10);
  EXPECT_TRUE(Engine::NeedsFrame());
  Frames(1);  // the frame that sees the release
  EXPECT_TRUE(Engine::NeedsFrame()) << "the release frame is over before its effects are drawn";
  EXPECT_GE(FramesUntilIdle(3), 0);
  Input::FeedBack();
  EXPECT_TRUE(Engine::NeedsFrame());
  EXPECT_GE(FramesUntilIdle(3), 1);
}

// The board at rest (a deal slid in, no finger down) soon only waits on the clock, then
// idles, and a touch wakes it.
TEST(GameIdle, SettledBoardIdlesAndATouchWakesIt) {
  Harness::Options o;
  o.settings["Tutorial"] = 1;  // past the first-run tutorial, whose hand never rests
  o.settings["LastDayClaimedGift"] = GameClock::LocalDate();  // and today's gift, which waits for a tap
  Harness h(o);
  ASSERT_TRUE(h.Ok());
  int calm = -1, quiet = -1;  // first frames with no motion, and with nothing at all
  for (int i = 0; i < 60 * 20 && quiet < 0; ++i) {
    h.Frames(1);
    if (calm < 0 && Engine::NextFrameNeed() != Engine::FrameNeed::Every) calm = i;
    if (!Engine::NeedsFrame()) quiet = i;
  }
  // Once the deal has slid in, only timed waits (a hint that hides itself) are left.
  EXPECT_GE(calm, 0);
  EXPECT_LT(calm, 120) << "still moving two seconds after the start";
  ASSERT_GE(quiet, 0) << "the game never stops wanting frames";
  EXPECT_GT(quiet, 10) << "idle before the first deal has slid in";
  ASSERT_TRUE(GameController::Instance);
  EXPECT_TRUE(GameController::Instance->IsPlaying) << "idle at frame " << quiet << " before the game began";
  h.PointerDown({0, 0});
  EXPECT_TRUE(Engine::NeedsFrame());
  h.Frames(1);
  h.PointerUp({0, 0});
  h.Frames(1);
  EXPECT_TRUE(Engine::NeedsFrame());
}

}  // namespace
