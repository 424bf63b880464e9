// The per-frame input loop: press, pick, drag with the throttled preview, drop or return, tap,
// and the lock while a drop settles.
#include "BoardFixture.h"
#include "engine/anim/Animator.h"
#include "ui/PopupController.h"
#include "ui/UiKit.h"

using engine::Vec2;

namespace {
bool Near(Vec2 a, Vec2 b, float eps = 1e-3f) { return (a - b).Length() < eps; }
}  // namespace

class InputLoopTest : public BoardFixture {};

// --- press and pick --------------------------------------------------------------------------

TEST_F(InputLoopTest, ThePressFrameOnlyRecordsThePointAndTheFirstHeldFramePicks) {
  StartPlain();
  Block* piece = Deal(TemplateOf({"##", "##"}));
  ASSERT_NE(piece, nullptr);
  ASSERT_TRUE(piece->CanUse);

  H().PointerDown(SlotPoint(1));
  H().Frames(1);
  EXPECT_EQ(Gc()->_curBlock, nullptr) << "nothing is picked in the frame of the press";
  EXPECT_TRUE(Near(Gc()->_mouseDownPosition.xy(), SlotPoint(1), 0.01f));
  EXPECT_FLOAT_EQ(piece->GetNode()->localScale.x, 0.5f);

  H().Frames(1);
  EXPECT_EQ(Gc()->_curBlock, piece);
  H().Frames(20);
  EXPECT_FLOAT_EQ(piece->GetNode()->localScale.x, 1.0f) << "a picked piece grows to full size in 0.3 s";
}

TEST_F(InputLoopTest, AReleaseInTheFrameAfterThePressPicksNothing) {
  StartPlain();
  Block* piece = Deal(TemplateOf({"##", "##"}));
  ASSERT_NE(piece, nullptr);
  H().TakeSounds();

  H().PointerDown(SlotPoint(1));
  H().Frames(1);
  H().PointerUp(SlotPoint(1));
  H().Frames(1);
  EXPECT_EQ(Gc()->_curBlock, nullptr);
  H().Frames(30);
  EXPECT_FLOAT_EQ(piece->GetNode()->localScale.x, 0.5f) << "the piece was never picked";
  EXPECT_EQ(Gc()->BlockInSlot(1), piece);
  EXPECT_TRUE(OccupiedCells().empty());
}

TEST_F(InputLoopTest, HoldingOnEmptySpaceAndSlidingOntoAPiecePicksIt) {
  StartPlain();
  Block* piece = Deal(TemplateOf({"###"}));
  ASSERT_NE(piece, nullptr);

  H().PointerDown(CellPoint(Index(4, 4)));
  H().Frames(5);
  EXPECT_EQ(Gc()->_curBlock, nullptr);
  H().PointerMove(SlotPoint(1));
  H().Frames(1);
  EXPECT_EQ(Gc()->_curBlock, piece);
}

// A piece that fits nowhere is faded and cannot be picked; the release is then a tap, which
// in rotate mode spends a rotator and turns the piece.
TEST_F(InputLoopTest, AnUnusablePieceIsNotPickedAndItsReleaseCountsAsATap) {
  StartPlain();
  GameController::SetNumRotate(4);
  Gc()->ToggleRotate(true);
  ASSERT_TRUE(Gc()->isRotateOn);
  // A checkerboard leaves no two free cells side by side, so no line of three fits.
  for (int i = 0; i < 64; ++i)
    if ((i % 8 + i / 8) % 2 == 0) Fill(i);
  Block* piece = Deal(TemplateOf({"###"}));
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(piece->CanUse);
  EXPECT_FLOAT_EQ(piece->Items[0]->Render->color.a, 0.3f) << "an unusable piece is shown faded";

  H().PointerDown(SlotPoint(1));
  H().Frames(1);
  H().Frames(10);
  EXPECT_EQ(Gc()->_curBlock, nullptr);
  EXPECT_FLOAT_EQ(piece->GetNode()->localScale.x, 0.5f);
  H().PointerUp(SlotPoint(1));
  H().Frames(20);

  EXPECT_TRUE(piece->IsRotate) << "the release was taken as a tap";
  EXPECT_EQ(GameController::NumRotate(), 3);
  EXPECT_FLOAT_EQ(piece->Angle(), 90.0f);
}

// --- dragging ----------------------------------------------------------------------------------

TEST_F(InputLoopTest, ADraggedPieceFloatsTwoUnitsAboveTheFingerInEveryFrame) {
  StartPlain();
  Block* piece = Deal(TemplateOf({"#", "#"}));
  ASSERT_NE(piece, nullptr);
  H().PointerDown(SlotPoint(1));
  H().Frames(2);
  for (int i = 0; i < 20; ++i) {
    Vec2 finger = SlotPoint(1) + Vec2(0.13f * float(i), 0.21f * float(i));
    H().PointerMove(finger);
    H().Frames(1);
    ASSERT_TRUE(Near(piece->GetNode()->Position().xy(), finger + Vec2(0, 2), 0.01f)) << "frame " << i;
  }
}

// The snapping preview and IsPlacable follow the finger at most once per 0.05 s of real time,
// however often the finger moves.
TEST_F(InputLoopTest, ThePreviewChangesAtMostEveryFiftyMilliseconds) {
  StartPlain();
  Block* piece = Deal(TemplateOf({"#"}));
  ASSERT_NE(piece, nullptr);
  // Five spots in turn: whatever the update period, consecutive updates see different spots.
  std::vector<Vec2> spots;
  for (int c = 1; c <= 5; ++c) spots.push_back(FingerFor(piece, Index(c, 3)));
  H().PointerDown(SlotPoint(1));
  H().Frames(2);
  H().PointerMove(spots[0]);
  H().Frames(30);
  ASSERT_EQ(PreviewedCells(), std::vector<int>{Index(1, 3)});

  std::vector<int> changeFrames;
  std::vector<int> last = PreviewedCells();
  for (int f = 0; f < 48; ++f) {
    H().PointerMove(spots[size_t(f + 1) % spots.size()]);
    H().Frames(1);
    if (PreviewedCells() != last) {
      changeFrames.push_back(f);
      last = PreviewedCells();
    }
  }
  ASSERT_GE(changeFrames.size(), 8u) << "the preview must still follow the finger";
  for (size_t i = 1; i < changeFrames.size(); ++i)
    EXPECT_GE(changeFrames[i] - changeFrames[i - 1], 3) << "two preview updates within 0.05 s";
}

TEST_F(InputLoopTest, AReleasePlacesThePieceOnTheCellsOfTheLastPreview) {
  StartPlain();
  Block* piece = Deal(TemplateOf({"##"}));
  ASSERT_NE(piece, nullptr);
  H().PointerDown(SlotPoint(1));
  H().Frames(2);
  H().PointerMove(FingerFor(piece, Index(1, 5)));
  H().Frames(30);
  // Moved and released in one frame: no preview update runs in between.
  Vec2 elsewhere = FingerFor(piece, Index(5, 1));
  H().PointerMove(elsewhere);
  H().PointerUp(elsewhere);
  H().Frames(1);
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{Index(1, 5), Index(2, 5)}));
}

TEST_F(InputLoopTest, AFourCellDropScoresFourAtOnceAndLocksInput) {
  StartPlain();
  Deal(TemplateOf({"#", "#", "#", "#"}));
  ASSERT_EQ(GameController::Score(), 0);
  DragTo(1, Index(3, 2));
  EXPECT_EQ(GameController::Score(), 4);
  EXPECT_EQ(Gc()->CountBlock, 1.0f);
  EXPECT_TRUE(Gc()->IsLock);
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{Index(3, 2), Index(3, 3), Index(3, 4), Index(3, 5)}));
  H().Seconds(0.4);
  EXPECT_FALSE(Gc()->IsLock);
  EXPECT_EQ(GameController::Score(), 4) << "no line, no more points";
}

// A piece that is not placable flies back: one cell over a placed cell, one cell off the board,
// or released before its pick-up growth let a preview run.
TEST_F(InputLoopTest, AMissedDropFliesBackToItsSlot) {
  struct Miss {
    const char* name;
    int target;
    int holdFrames;
  };
  const Miss misses[] = {{"over a placed cell", Index(3, 3), 30}, {"off the right edge", Index(7, 5), 30},
                         {"before the pick-up growth ends", Index(1, 1), 6}};
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.name);
    StartPlain();
    Fill(Index(4, 4));
    Block* piece = Deal(TemplateOf({"##", "##"}));
    ASSERT_NE(piece, nullptr);
    DragTo(1, m.target, m.holdFrames);
    EXPECT_FALSE(Gc()->IsLock);
    EXPECT_EQ(GameController::Score(), 0);
    EXPECT_EQ(OccupiedCells(), std::vector<int>{Index(4, 4)});
    H().Seconds(0.6);
    EXPECT_EQ(Gc()->BlockInSlot(1), piece);
    EXPECT_TRUE(Near(piece->GetNode()->Position().xy(), SlotPoint(1), 0.01f));
    EXPECT_FLOAT_EQ(piece->GetNode()->localScale.x, 0.5f);
    EXPECT_TRUE(PreviewedCells().empty());
  }
}

// A drag cut short by the back key, the app going to the background or a popup opening leaves
// no trace: the piece is home with no landing kept, so a later quick press neither drops it on
// the cells its old preview showed (taken by then) nor makes it vanish; no point, no rotator.
TEST_F(InputLoopTest, AnInterruptedDragLeavesNoTrace) {
  enum class Cut { BackKey, AppHidden, PopupOpens };
  struct Case {
    const char* name;
    Cut cut;
    bool rotateOn;
  };
  const Case cases[] = {
      {"back key", Cut::BackKey, false},         {"back key, rotate mode", Cut::BackKey, true},
      {"app hidden", Cut::AppHidden, false},     {"app hidden, rotate mode", Cut::AppHidden, true},
      {"a popup opens", Cut::PopupOpens, false}, {"a popup opens, rotate mode", Cut::PopupOpens, true},
  };
  const std::vector<int> landing = {Index(3, 3), Index(4, 3), Index(5, 3)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlain();
    GameController::SetNumRotate(4);
    Gc()->ToggleRotate(c.rotateOn);
    Block* piece = Deal(TemplateOf({"###"}));
    ASSERT_NE(piece, nullptr);
    const Vec2 finger = FingerFor(piece, landing[0]);
    H().PointerDown(SlotPoint(1));
    H().Frames(2);
    H().PointerMove(finger);
    H().Frames(30);
    ASSERT_EQ(PreviewedCells(), landing);
    switch (c.cut) {
      case Cut::BackKey: H().Back(); break;
      case Cut::AppHidden: H().Pause(); break;
      case Cut::PopupOpens: ui::Popups()->ShowSetting(); break;
    }
    H().Frames(2);
    if (c.cut == Cut::AppHidden) H().Resume();
    H().Frames(10);
    H().PointerUp(finger);
    H().Frames(2);
    if (c.cut != Cut::AppHidden) {
      H().Back();  // closes the pause or settings popup
      H().Frames(2);
    }
    ASSERT_FALSE(ui::Popups()->IsVisible());
    H().Seconds(0.6);
    EXPECT_EQ(Gc()->_curBlock, nullptr);
    EXPECT_EQ(Gc()->BlockInSlot(1), piece);
    EXPECT_FALSE(piece->IsPlacable);
    EXPECT_TRUE(PreviewedCells().empty());
    EXPECT_TRUE(OccupiedCells().empty());
    EXPECT_EQ(GameController::Score(), 0);
    EXPECT_EQ(GameController::NumRotate(), 4);

    // Another piece has taken those cells since; a quick press on the slot drops nothing.
    for (int i : landing) Fill(i, 2);
    H().PointerDown(SlotPoint(1));
    H().Frames(2);
    H().PointerUp(SlotPoint(1));
    H().Seconds(0.6);
    EXPECT_EQ(OccupiedCells(), landing);
    EXPECT_EQ(GameController::Score(), 0);
    EXPECT_EQ(Gc()->BlockInSlot(1), piece) << "the piece is still waiting";
    EXPECT_EQ(piece->Items.size(), 3u);
    // In rotate mode that press was a tap: it turned the piece for one rotator, as any tap does.
    EXPECT_EQ(GameController::NumRotate(), c.rotateOn ? 3 : 4);
    if (c.rotateOn) {
      H().PointerDown(SlotPoint(1));  // and back to a row, which returns it
      H().Frames(2);
      H().PointerUp(SlotPoint(1));
      H().Seconds(0.6);
    }

    // The next drag follows the rules (a half-turned row lies either way from its first cell).
    DragTo(1, Index(2, 6));
    H().Seconds(0.6);
    EXPECT_EQ(GameController::Score(), 3);
    EXPECT_EQ(OccupiedCells().size(), 6u);
  }
}

// --- taps in rotate mode ------------------------------------------------------------------------

// A press released in the next frame is a tap. A tap on a turnable piece spends a rotator the
// first time and turns it a quarter; later taps turn it for free.
TEST_F(InputLoopTest, TapsInRotateModeTurnPiecesAsTheRulesSay) {
  struct Tap {
    const char* name;
    std::vector<std::string> shape;
    int rotators;
    float slide;  // distance between press and release
    int taps;
    bool turnable;
    float angle;
    int rotatorsLeft;
    bool hint;  // the "get more rotators" hint plays
  };
  const Tap taps[] = {
      {"first tap spends one", {"###"}, 4, 0, 1, true, 90, 3, false},
      {"later taps are free", {"###"}, 4, 0, 3, true, 270, 3, false},
      {"a slid release is no tap", {"###"}, 4, 0.6f, 1, false, 0, 4, false},
      {"no rotators left", {"###"}, 0, 0, 1, false, 0, 0, true},
      {"a shape that never turns", {"##", "##"}, 4, 0, 1, false, 0, 4, false},
  };
  for (const Tap& t : taps) {
    SCOPED_TRACE(t.name);
    StartPlain();
    GameController::SetNumRotate(std::max(t.rotators, 1));
    Gc()->ToggleRotate(true);
    GameController::SetNumRotate(t.rotators);
    ASSERT_TRUE(Gc()->isRotateOn);
    if (Gc()->_getMoreRotateAnim) Gc()->_getMoreRotateAnim->Stop();
    Block* piece = Deal(TemplateOf(t.shape));
    ASSERT_NE(piece, nullptr);
    for (int i = 0; i < t.taps; ++i) {
      H().PointerDown(SlotPoint(1));
      H().Frames(1);
      H().PointerUp(SlotPoint(1) + Vec2(t.slide, 0));
      H().Frames(12);
    }
    EXPECT_EQ(Gc()->_curBlock, nullptr);
    EXPECT_EQ(piece->IsRotate, t.turnable);
    EXPECT_FLOAT_EQ(piece->Angle(), t.angle);
    EXPECT_EQ(GameController::NumRotate(), t.rotatorsLeft);
    if (Gc()->_getMoreRotateAnim) {
      EXPECT_EQ(Gc()->_getMoreRotateAnim->IsPlaying() && Gc()->_getMoreRotateAnim->CurrentState() == "Show", t.hint);
    }
  }
}

// --- the lock ------------------------------------------------------------------------------------

TEST_F(InputLoopTest, PressesDragsAndReleasesDuringTheLockAreIgnored) {
  StartPlain();
  Deal(TemplateOf({"#"}), 0);
  Block* other = Deal(TemplateOf({"##"}), 2);
  ASSERT_NE(other, nullptr);
  DragTo(0, Index(0, 0));
  ASSERT_TRUE(Gc()->IsLock);

  H().PointerDown(SlotPoint(2));
  H().Frames(2);
  EXPECT_EQ(Gc()->_curBlock, nullptr) << "a held frame during the lock picked a piece";
  H().PointerMove(FingerFor(other, Index(4, 4)));
  H().Frames(3);
  EXPECT_EQ(Gc()->_curBlock, nullptr);
  EXPECT_FLOAT_EQ(other->GetNode()->localScale.x, 0.5f);
  H().PointerUp(FingerFor(other, Index(4, 4)));
  H().Frames(1);
  ASSERT_TRUE(Gc()->IsLock) << "the interaction must fit inside the 0.3 s lock";
  EXPECT_EQ(Gc()->_curBlock, nullptr);

  H().Seconds(0.5);
  EXPECT_FALSE(Gc()->IsLock);
  EXPECT_EQ(Gc()->_curBlock, nullptr) << "the release made during the lock is lost, not replayed";
  EXPECT_EQ(Gc()->BlockInSlot(2), other);
  EXPECT_FLOAT_EQ(other->GetNode()->localScale.x, 0.5f);
  EXPECT_EQ(OccupiedCells(), std::vector<int>{Index(0, 0)});
}

// A failing step of the post-drop sequence is logged and input still comes back.
TEST_F(InputLoopTest, ThePostDropSequenceUnlocksEvenWhenAStepFails) {
  StartPlain();
  FillRows({6, 7}, {Index(3, 6), Index(4, 6), Index(3, 7), Index(4, 7)});
  Deal(TemplateOf({"##", "##"}), 0);
  Deal(TemplateOf({"#"}), 2);
  DragTo(0, Index(3, 6));
  ASSERT_TRUE(Gc()->IsLock);
  // The score display fails once, inside the line bonus of the clear.
  auto saved = GameController::OnScoreChanged;
  bool thrown = false;
  GameController::OnScoreChanged = [&thrown] {
    if (thrown) return;
    thrown = true;
    throw std::runtime_error("score display broke");
  };
  H().Seconds(0.4);
  GameController::OnScoreChanged = saved;

  EXPECT_TRUE(thrown);
  EXPECT_GE(engine::Log::CountErrors(), 1);
  EXPECT_FALSE(Gc()->IsLock);
  EXPECT_TRUE(Gc()->IsPlaying);
  // Input works again: the next piece can be placed.
  DragTo(2, Index(0, 0));
  EXPECT_TRUE(Cell(Index(0, 0))->HasItem);
}

// Stop and start right after the final drop, before the post-drop check or during the game-over
// wait: the old game's pending steps are cancelled, so no game over reaches the new game.
TEST_F(InputLoopTest, AStopRightAfterTheFinalDropBringsNoStaleGameOver) {
  for (double stopAfter : {0.1, 1.0}) {
    SCOPED_TRACE(stopAfter);
    StartPlain();
    engine::Settings::SetInt(GameController::countGameOver, 0);
    // Free: the diagonal and (1, 0). A single cell on (1, 0) completes no line and leaves no
    // two free cells side by side, so the waiting domino no longer fits: the game is over.
    std::set<int> free = {Index(1, 0)};
    for (int i = 0; i < 8; ++i) free.insert(Index(i, i));
    FillAllBut(free);
    Deal(TemplateOf({"#"}), 0);
    Deal(TemplateOf({"##"}), 2);
    engine::Log::Clear();
    DragTo(0, Index(1, 0));
    ASSERT_TRUE(Cell(Index(1, 0))->HasItem);
    H().Seconds(stopAfter);
    EXPECT_EQ(engine::Log::Contains("GAMEOVER"), stopAfter > 0.3) << "the post-drop check runs after 0.3 s";

    Gc()->StopGame();
    Gc()->ClearSaveGameData();  // as Replay does: the stopped game is not resumed
    Gc()->StartGame(false);
    engine::Log::Clear();
    H().TakeSounds();
    H().Seconds(5);
    EXPECT_TRUE(Gc()->IsPlaying);
    EXPECT_FALSE(Gc()->IsLock);
    EXPECT_FALSE(engine::Log::Contains("GAMEOVER"));
    EXPECT_FALSE(engine::Log::Contains("new high score"));
    EXPECT_FALSE(engine::Log::Contains("game over popup"));
    for (const std::string& s : H().TakeSounds()) EXPECT_TRUE(s != "Gameover" && s != "NewHighScore") << s;
    EXPECT_TRUE(OccupiedCells().empty());
    for (int s = 0; s < 3; ++s) EXPECT_NE(Gc()->BlockInSlot(s), nullptr) << "slot " << s;
    EXPECT_EQ(engine::Settings::GetInt(GameController::countGameOver, 0), stopAfter > 0.3 ? 1 : 0);
  }
}
