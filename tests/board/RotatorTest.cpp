// Rotators through real pointer input: what counts as a tap on a waiting piece (a finger's tap
// lasts several frames and may lift the piece), and the counted quarter turns with their refund.
#include "BoardFixture.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"

using engine::Vec2;

class RotatorTest : public BoardFixture {
 protected:
  // Rotate mode on with `rotators` left and the "get more" hint at rest.
  void RotateModeWith(int rotators) {
    GameController::SetNumRotate(std::max(rotators, 1));
    Gc()->ToggleRotate(true);
    GameController::SetNumRotate(rotators);
    ASSERT_TRUE(Gc()->isRotateOn);
    if (Gc()->_getMoreRotateAnim) Gc()->_getMoreRotateAnim->Stop();
  }
  bool HintPlays() const {
    auto* a = Gc()->_getMoreRotateAnim;
    return a && a->IsPlaying() && a->CurrentState() == "Show";
  }
  // Press on the slot, `frames` frames later release `slide` units to the right.
  void Touch(int slot, int frames, float slide = 0) {
    H().PointerDown(SlotPoint(slot));
    H().Frames(frames);
    H().PointerUp(SlotPoint(slot) + Vec2(slide, 0));
    H().Frames(1);
  }
};

// A release within 0.25 s and 0.5 units of its press is a tap, lifted piece or not: the piece is
// back in its slot in the frame of the release and turns. Slower or farther releases are not.
TEST_F(RotatorTest, AFingersTapTurnsAWaitingPieceWhetherItFitsOrNot) {
  struct Case {
    const char* name;
    bool fits;
    int frames;   // frames from press to release (1 = released in the next frame)
    float slide;  // units between press and release
    bool turns;
  };
  const Case cases[] = {
      {"fits, 1 frame", true, 1, 0, true},           {"fits, 6 frames", true, 6, 0, true},
      {"fits, 12 frames", true, 12, 0, true},        {"fits, 16 frames is a hold", true, 16, 0, false},
      {"fits, moved 0.5", true, 6, 0.5f, false},     {"does not fit, 1 frame", false, 1, 0, true},
      {"does not fit, 6 frames", false, 6, 0, true}, {"does not fit, 12 frames", false, 12, 0, true},
      {"does not fit, moved 0.5", false, 6, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlain();
    // Room for a vertical line of three only: the dealt horizontal one does not fit until turned.
    if (!c.fits) FillAllBut({Index(0, 0), Index(0, 1), Index(0, 2)});
    RotateModeWith(4);
    Block* piece = Deal(TemplateOf({"###"}));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->CanUse, c.fits);
    const std::vector<int> board = OccupiedCells();

    Touch(1, c.frames, c.slide);
    EXPECT_EQ(Gc()->_curBlock, nullptr);
    EXPECT_EQ(Gc()->BlockInSlot(1), piece);
    if (c.turns) {
      EXPECT_LT((piece->GetNode()->Position().xy() - SlotPoint(1)).Length(), 0.01f) << "back in its slot at once";
      EXPECT_FLOAT_EQ(piece->GetNode()->localScale.x, 0.5f);
    }
    H().Frames(40);
    EXPECT_FLOAT_EQ(piece->Angle(), c.turns ? 90.0f : 0.0f);
    EXPECT_EQ(piece->IsRotate, c.turns);
    EXPECT_EQ(GameController::NumRotate(), c.turns ? 3 : 4);
    EXPECT_EQ(piece->CanUse, c.fits || c.turns) << "a turned line fits the free column";
    EXPECT_LT((piece->GetNode()->Position().xy() - SlotPoint(1)).Length(), 0.01f);
    EXPECT_FLOAT_EQ(piece->GetNode()->localScale.x, 0.5f);
    EXPECT_EQ(OccupiedCells(), board) << "a tap never drops a piece";
    EXPECT_TRUE(PreviewedCells().empty());
  }
}

// A tap is timed by the finger's own event timestamps, not by the frames that latch them: on a
// phone whose frames lag, a 0.1 s tap still turns the piece however late its events are seen,
// and a finger that lifted the piece and held it 0.4 s does not, though its events came 2 frames apart.
TEST_F(RotatorTest, ATapIsTimedByTheEventsOwnTimestamps) {
  struct Case {
    const char* name;
    double heldSeconds;  // release stamp minus press stamp
    int framesBetween;   // frames run between the two events
    bool turns;
  };
  const Case cases[] = {
      {"0.1 s tap seen 20 frames apart", 0.1, 20, true},
      {"0.24 s tap seen 40 frames apart", 0.24, 40, true},
      {"0.4 s hold seen 2 frames apart", 0.4, 2, false},
  };
  using engine::Input;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlain();
    RotateModeWith(4);
    Block* piece = Deal(TemplateOf({"###"}));
    ASSERT_NE(piece, nullptr);
    const Vec2 at = H().WorldToScreen(engine::Vec3(SlotPoint(1).x, SlotPoint(1).y, 0));
    const double pressedAt = 100.0;
    Input::FeedPointerDown(Input::Source::Touch, 0, at.x, at.y, pressedAt);
    H().Frames(c.framesBetween);
    Input::FeedPointerUp(Input::Source::Touch, 0, at.x, at.y, pressedAt + c.heldSeconds);
    H().Frames(40);
    EXPECT_FLOAT_EQ(piece->Angle(), c.turns ? 90.0f : 0.0f);
    EXPECT_EQ(GameController::NumRotate(), c.turns ? 3 : 4);
    EXPECT_EQ(Gc()->BlockInSlot(1), piece);
    EXPECT_TRUE(OccupiedCells().empty());
  }
}

// Turns are counted in quarters: the rotator comes back when the count returns to 0 (mod 4), or
// to 0 mod 2 for a shape that repeats after a half turn; the next turn spends a new one.
TEST_F(RotatorTest, QuarterTurnsSpendAndRefundByCount) {
  struct Case {
    const char* name;
    std::vector<std::string> shape;
    int rotators;
    bool singleTurns;  // the single cell is not listed as never turning
    std::vector<int> leftAfterEachTap;
    float angle;
    bool rotatable;
    bool hint;
  };
  const Case cases[] = {
      {"plain shape, four turns refund", {"#", "#", "##"}, 4, false, {3, 3, 3, 4}, 0, false, false},
      {"half-turn shape, refund at two, spend again", {"###"}, 4, false, {3, 4, 3}, 270, true, false},
      {"a shape that never turns", {"##", "##"}, 4, false, {4}, 0, false, false},
      {"a single cell", {"#"}, 4, true, {4}, 0, false, true},
      {"no rotators left", {"#", "#", "##"}, 0, false, {0, 0}, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlain();
    std::vector<int> none = Gc()->idNoneRotation;
    if (c.singleTurns)
      Gc()->idNoneRotation.erase(std::remove(Gc()->idNoneRotation.begin(), Gc()->idNoneRotation.end(), TemplateOf(c.shape)),
                                 Gc()->idNoneRotation.end());
    RotateModeWith(c.rotators);
    Block* piece = Deal(TemplateOf(c.shape));
    ASSERT_NE(piece, nullptr);
    for (size_t i = 0; i < c.leftAfterEachTap.size(); ++i) {
      Touch(1, 6);
      H().Frames(12);
      EXPECT_EQ(GameController::NumRotate(), c.leftAfterEachTap[i]) << "after tap " << i + 1;
    }
    EXPECT_FLOAT_EQ(piece->Angle(), c.angle);
    EXPECT_FLOAT_EQ(piece->BlocksContain->localEuler.z, c.angle) << "the piece rests on the counted right angle";
    EXPECT_EQ(piece->IsRotate, c.rotatable);
    if (piece->RotateIcon) {
      EXPECT_EQ(piece->RotateIcon->ActiveSelf(), c.rotatable);
    }
    EXPECT_EQ(HintPlays(), c.hint);
    Gc()->idNoneRotation = none;
  }
}
