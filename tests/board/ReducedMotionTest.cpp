// Reduced motion changes the look only: no board or camera shake and hidden fireworks, with
// the same game (board, score, the next deal) and the same timing (the 0.3 s settle, the
// wave's points) as with it off.
#include "BoardFixture.h"
#include "board/Accessibility.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

class ReducedMotionTest : public BoardFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    engine::Harness::Options o;
    o.settings.emplace(Accessibility::KEY_REDUCED_MOTION, GetParam() ? 1 : 0);
    Boot(o);
  }
  struct Run {
    std::vector<int> board;
    std::vector<int> scoreByFrame;  // from the drop on
    float shakeMoved = 0;           // farthest the board went from rest
    std::vector<int> nextDeal;      // template ids dealt after the clear
  };
  // Three rows cleared at once (the shake's case), then the slots emptied for a new deal.
  Run ClearThreeRows() {
    Run run;
    StartPlain();
    FillRows({5, 6, 7}, {Index(0, 5), Index(0, 6), Index(0, 7)}, 2);
    Deal(TemplateOf({"#", "#", "#"}), 1, 4);
    const engine::Vec3 rest = Gc()->_bgItemInGameContainer->localPosition;
    DragTo(1, Index(0, 5));
    for (int f = 0; f < 60; ++f) {
      run.scoreByFrame.push_back(GameController::Score());
      run.shakeMoved =
          std::max(run.shakeMoved, (Gc()->_bgItemInGameContainer->localPosition - rest).Length());
      H().Frames(1);
    }
    for (int i = 0; i < 64; ++i) run.board.push_back(Cell(i)->HasItem ? 1 : 0);
    H().Seconds(1);
    for (int s = 0; s < 3; ++s) run.nextDeal.push_back(Gc()->BlockInSlot(s) ? Gc()->BlockInSlot(s)->id : -1);
    return run;
  }
};

TEST_P(ReducedMotionTest, TheGameAndItsTimingAreTheSameOnlyTheShakeGoes) {
  EXPECT_EQ(Accessibility::ReducedMotion(), GetParam());
  const Run run = ClearThreeRows();
  // The reference: the same seed and input with the switch the other way.
  engine::Harness::Options o;
  o.settings.emplace(Accessibility::KEY_REDUCED_MOTION, GetParam() ? 0 : 1);
  Boot(o);
  const Run other = ClearThreeRows();
  EXPECT_EQ(run.board, other.board);
  EXPECT_EQ(run.scoreByFrame, other.scoreByFrame) << "the settle or the wave's points moved in time";
  EXPECT_EQ(run.nextDeal, other.nextDeal) << "the deal after the clear changed";
  EXPECT_GT(run.scoreByFrame.back(), run.scoreByFrame.front());
  const Run& reduced = GetParam() ? run : other;
  const Run& full = GetParam() ? other : run;
  EXPECT_EQ(reduced.shakeMoved, 0.f) << "the board shook under reduced motion";
  EXPECT_GT(full.shakeMoved, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Switch, ReducedMotionTest, ::testing::Bool());

class ReducedMotionLookTest : public BoardFixture {};

// Fireworks run hidden (their random draws stay), presentation tweens are shorter, and the
// stored choice wins over the system's wish once the player has made it.
TEST_F(ReducedMotionLookTest, FireworksHideAndTweensShorten) {
  auto returnFrames = [&] {
    StartPlain();
    Block* piece = Deal(TemplateOf({"#"}), 1, 3);
    H().PointerDown(SlotPoint(1));
    H().Frames(30);
    H().PointerMove(SlotPoint(1) + engine::Vec2(1.2f, -1.5f));
    H().Frames(5);
    H().PointerUp(SlotPoint(1) + engine::Vec2(1.2f, -1.5f));
    // Home once back at its slot at its dealt size.
    return FramesUntil([&] { return std::fabs(piece->GetNode()->localScale.x - 0.5f) < 1e-3f; }, 120);
  };
  const int full = returnFrames();
  UIController::Instance->ShowFirework(3);
  engine::Node* fireworks = engine::Scene::Current()->Find("objFirework");
  ASSERT_NE(fireworks, nullptr);
  EXPECT_EQ(fireworks->opacity, 1.f);

  Accessibility::SetReducedMotion(true);
  EXPECT_EQ(engine::Settings::GetInt(Accessibility::KEY_REDUCED_MOTION, -1), 1);
  const int reduced = returnFrames();
  EXPECT_LT(reduced, full * 6 / 10) << "the piece's flight home is not shorter";
  UIController::Instance->ShowFirework(3);
  EXPECT_EQ(fireworks->opacity, 0.f) << "fireworks flash under reduced motion";
  Accessibility::SetReducedMotion(false);
  EXPECT_FALSE(Accessibility::ReducedMotion()) << "the player's choice is kept";
}
