// Tweens: exact end values at their duration, start/complete callbacks, delays, kill by
// target, real time against time scale 0, loops, easing ends and the position shake.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "EngineFixture.h"

using namespace engine;

namespace {

// Each test gets a fresh empty scene with one node "N" to tween. SetUp wraps the base call because
// a fatal failure in it returns only from the base; without the wrapper this SetUp would go on to
// create a node in a scene that never loaded. Frames(n) steps 1/60 s at a time, so a duration
// times 60 gives the frame on which a tween must end.
struct CoreTween : EngineFixture {
  CoreTween() : EngineFixture(3) {}
  Node* node = nullptr;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
    node = Scene::Current()->CreateNode("N");
  }
};

TEST_F(CoreTween, ReachesExactEndAtDurationAndFiresCallbacksOnce) {
  // Start and end are uneven on purpose of the check below: in float, start + (end - start) can
  // miss the end by a rounding step, so plain equality also covers the last step.
  node->localPosition = {0.1f, 0.7f, 0};
  const Vec3 to{0.3f, -1.9f, 0};
  int starts = 0, completes = 0;
  tween::MoveLocal(node, to, 0.3f).SetEase(Ease::OutBack).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  Frames(17);
  EXPECT_NE(node->localPosition, to);
  EXPECT_EQ(completes, 0);
  Frames(1);  // 18 frames = 0.3 s
  EXPECT_EQ(node->localPosition, to);  // exactly, not nearly
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  Frames(10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tween::IsPlaying(node));
}

// A tween made inside a frame (before the tween update) lasts its duration from then on.
TEST_F(CoreTween, TweenMadeDuringFrameLastsItsFullDuration) {
  // OnFrame runs on every frame, so the flag keeps it from making a second tween.
  struct Mover : Component {
    bool done = false;
    void OnFrame() override {
      if (done) return;
      done = true;
      tween::Scale(GetNode(), 2.0f, 0.1f).SetEase(Ease::Linear);
    }
  };
  node->AddComponent<Mover>();
  Frames(1);  // starts the component; tween made this frame
  EXPECT_EQ(node->localScale.x, 1.0f);
  // 0.1 s is 6 frames, and the frame that made the tween does not count: after 1 + 5 frames it is
  // still short of 2, and the seventh lands on it.
  Frames(5);
  EXPECT_LT(node->localScale.x, 2.0f);
  Frames(1);
  EXPECT_EQ(node->localScale.x, 2.0f);
}

// The delay takes 12 frames (0.2 s) and the fade 6 more (0.1 s): nothing has started after frame
// 11, OnStart fires on frame 12, and alpha reaches 0 on frame 18.
TEST_F(CoreTween, DelayHoldsStartUntilItEnds) {
  SpriteRenderer* sprite = node->AddComponent<SpriteRenderer>();
  sprite->color = {1, 1, 1, 1};
  int starts = 0;
  tween::Fade(sprite, 0, 0.1f).SetDelay(0.2f).OnStart([&] { ++starts; });
  Frames(11);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(sprite->color.a, 1.0f);
  sprite->color.a = 0.5f;  // the start value is read when the tween actually starts
  Frames(1);
  EXPECT_EQ(starts, 1);
  Frames(3);
  EXPECT_GT(sprite->color.a, 0.0f);
  EXPECT_LT(sprite->color.a, 0.5f);
  Frames(3);
  EXPECT_EQ(sprite->color.a, 0.0f);
  EXPECT_EQ(starts, 1);
}

TEST_F(CoreTween, KillByTargetStopsOnlyThatTargetsTweens) {
  Node* other = Scene::Current()->CreateNode("Other");
  int completes = 0;
  tween::Move(node, {5, 0, 0}, 0.5f).OnComplete([&] { ++completes; });
  tween::Rotate(node, {0, 0, 90}, 0.5f).OnComplete([&] { ++completes; });
  tween::Move(other, {5, 0, 0}, 0.5f).OnComplete([&] { ++completes; });
  Frames(3);
  // Taken before the kill, so the later comparison shows that the node stays where it was, neither
  // jumping to the end nor going back.
  Vec3 at = node->localPosition;
  EXPECT_EQ(tween::Kill(node), 2);
  EXPECT_FALSE(tween::IsPlaying(node));
  EXPECT_TRUE(tween::IsPlaying(other));
  Frames(60);
  EXPECT_EQ(node->localPosition, at);
  // The one completion is that of the other node's tween: a killed tween does not call OnComplete.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(other->localPosition, (Vec3{5, 0, 0}));
  EXPECT_EQ(tween::Kill(nullptr), 0);
}

TEST_F(CoreTween, RealTimeTweenRunsWhileGameTimeIsFrozen) {
  float game = 0, real = 0;
  tween::Float(0, 1, 0.2f, [&](float v) { game = v; });
  tween::Float(0, 1, 0.2f, [&](float v) { real = v; }).SetRealTime();
  // Both tweens last 12 frames. With the scale at 0 only the real-time one advances; the other has
  // used up none of its time and still needs its full 12 frames once the scale is back at 1.
  Time::timeScale = 0;
  Frames(12);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(game, 0.0f);
  Time::timeScale = 1;
  Frames(12);
  EXPECT_EQ(game, 1.0f);
}

TEST_F(CoreTween, LoopsRestartAndCompleteAfterTheLast) {
  int completes = 0, wraps = 0;
  float last = 0;
  // A drop in the value marks a restart, so three passes of 6 frames give two wraps. OnComplete
  // belongs to the whole run and fires on frame 18, not after each pass.
  tween::Float(0, 1, 0.1f, [&](float v) { if (v < last) ++wraps; last = v; }).SetEase(Ease::Linear).SetLoops(3)
      .OnComplete([&] { ++completes; });
  Frames(17);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(wraps, 2);
  Frames(1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(last, 1.0f);

  // A count of -1 repeats without end: 120 frames are 20 passes and it still plays. Passing the
  // node as target is what lets IsPlaying find a tween that only feeds a callback.
  tween::Float(0, 1, 0.1f, nullptr, node).SetLoops(-1);
  Frames(120);
  EXPECT_TRUE(tween::IsPlaying(node));
}

TEST_F(CoreTween, CompleteJumpsToTheEnd) {
  int completes = 0;
  // No frame runs between making the tween and Complete, so the one-second delay is skipped along
  // with the duration. The frame afterwards checks that the tween does not finish a second time.
  Tween& t = tween::Scale(node, Vec3{3, 3, 1}, 1.0f).SetDelay(1).OnComplete([&] { ++completes; });
  t.Complete();
  EXPECT_EQ(node->localScale, (Vec3{3, 3, 1}));
  EXPECT_EQ(completes, 1);
  Frames(1);
  EXPECT_EQ(completes, 1);
}

TEST(CoreEase, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InQuad, Ease::InOutQuad, Ease::OutBack, Ease::InBack,
                 Ease::InOutSine, Ease::OutSine, Ease::InSine, Ease::OutCubic}) {
    EXPECT_EQ(Evaluate(e, 0), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(Evaluate(e, 1), 1.0f) << static_cast<int>(e);
  }
  // Midpoints tell apart curves that share their ends: at 0.5 OutQuad gives 1 - 0.5² = 0.75 and
  // OutCubic 1 - 0.5³ = 0.875.
  struct Mid { Ease e; float t, want; };
  for (Mid m : {Mid{Ease::Linear, 0.25f, 0.25f}, Mid{Ease::OutQuad, 0.5f, 0.75f}, Mid{Ease::InQuad, 0.5f, 0.25f},
                Mid{Ease::InOutSine, 0.5f, 0.5f}, Mid{Ease::OutCubic, 0.5f, 0.875f}})
    EXPECT_NEAR(Evaluate(m.e, m.t), m.want, 1e-6) << static_cast<int>(m.e);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(CoreTween, ShakeStaysWithinStrengthAndEndsAtStart) {
  node->localPosition = {1, 2, 0};
  const Vec3 start = node->localPosition;
  float maxDx = 0, maxDy = 0;
  // The bounds below would also hold for a node that never moved, so the test needs proof of
  // motion.
  bool moved = false;
  tween::ShakePosition(node, 0.5f, {0.3f, 0.2f, 0}, 20, 90, true).OnUpdate([&] {
    Vec3 d = node->localPosition - start;
    maxDx = std::max(maxDx, std::fabs(d.x));
    maxDy = std::max(maxDy, std::fabs(d.y));
    moved |= d.x != 0 || d.y != 0;
  });
  Frames(29);
  EXPECT_TRUE(moved);
  // The margin absorbs float rounding from adding the offset to the start position and subtracting
  // it again.
  EXPECT_LE(maxDx, 0.3f + 1e-5f);
  EXPECT_LE(maxDy, 0.2f + 1e-5f);
  Frames(1);
  EXPECT_EQ(node->localPosition, start);
}

}  // namespace

// Destroying a subtree kills the tweens of every node and component in it, whatever order
// they were made in, and leaves the others running.
TEST_F(CoreTween, DestroyingASubtreeKillsItsTweensAndNoOthers) {
  Node* outside = Scene::Current()->CreateNode("Outside");
  std::vector<Node*> kept;
  int subtreeSteps = 0, keptCompletes = 0;
  for (int i = 0; i < 40; ++i) {
    Node* n = Scene::Current()->CreateNode("C");
    // Every third node, 14 of the 40, goes under the surviving parent and the other 26 under the
    // doomed one, so tweens to kill and tweens to keep are interleaved in creation order. Each
    // node has one tween aimed at itself and one at its sprite.
    n->SetParent(i % 3 ? node : outside);
    SpriteRenderer* sprite = n->AddComponent<SpriteRenderer>();
    if (i % 3) {
      tween::MoveLocal(n, {1, 0, 0}, 0.5f).OnUpdate([&] { ++subtreeSteps; });
      tween::Fade(sprite, 0, 0.5f).OnUpdate([&] { ++subtreeSteps; });
    } else {
      kept.push_back(n);
      tween::MoveLocal(n, {1, 0, 0}, 0.5f).OnComplete([&] { ++keptCompletes; });
      tween::Fade(sprite, 0, 0.5f).OnComplete([&] { ++keptCompletes; });
    }
  }
  Frames(2);
  node->Destroy();
  Frames(1);
  // Steps taken up to and including the frame of the destruction do not count; from here on a
  // single one means a tween outlived its target.
  subtreeSteps = 0;
  Frames(60);
  EXPECT_EQ(subtreeSteps, 0);
  EXPECT_EQ(keptCompletes, 2 * int(kept.size()));
  for (Node* n : kept) EXPECT_EQ(n->localPosition, (Vec3{1, 0, 0}));
}
