// The first-run tutorial played by real drags, taps and button presses: the three boards,
// the hand's gestures, drops refused off the targets, rotation on and off, and the end.
#include "BoardFixture.h"
#include "board/HandTutorialController.h"
#include "engine/core/Node.h"

using engine::Settings;
using Gesture = HandTutorialController::Gesture;

class TutorialTest : public BoardFixture {
 protected:
  void SetUp() override {
    firstRun_ = true;
    Boot();
  }

  HandTutorialController* Hand() const { return HandTutorialController::instance; }
  Block* Offered() const { return Gc()->BlockInSlot(1); }

  // The hand's gesture once its 0.1 s wait is over.
  Gesture GestureNow() {
    H().Seconds(0.15);
    return Hand() ? Hand()->CurrentGesture() : Gesture::None;
  }
  int HandCell() const {
    for (auto* cell : Gc()->BoardItems)
      if (Hand()->posEnd == cell->GetNode()) return cell->index;
    return -1;
  }

  // Drops the offered piece with its first cell on `index`; the clearing wave runs out.
  void Drop(int index) {
    DragTo(1, index);
    H().Seconds(1.0);
  }
  // The rest of the 2 s between boards (counted from the clear, 0.3 s after the drop).
  void NextBoard() { H().Seconds(1.4); }

};

TEST_F(TutorialTest, AFreshProfileStartsBoardOneWithTheHandDraggingToCell36) {
  EXPECT_TRUE(GameController::isTutorial);
  EXPECT_FALSE(Gc()->isSavegame);
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{32, 33, 34, 35, 37, 38, 39}));
  ASSERT_NE(Offered(), nullptr);
  EXPECT_EQ(Offered()->id, 0);
  EXPECT_EQ(Offered()->ColorId(), 2);
  EXPECT_FALSE(Gc()->_btnRotateOn->ActiveSelf());
  EXPECT_FALSE(Gc()->_btnRotateOff->ActiveSelf());
  ASSERT_EQ(GestureNow(), Gesture::Move);
  EXPECT_EQ(HandCell(), 36);
  EXPECT_EQ(Hand()->posStart, Gc()->_listSpawnPos[1]);
}

// A drop off the targets is returned and the hand comes back 0.1 s later; touching hides it.
TEST_F(TutorialTest, ADropOffTheTargetIsRefusedAndTheHandComesBack) {
  ASSERT_EQ(GestureNow(), Gesture::Move);
  H().PointerDown(SlotPoint(1));
  H().Frames(2);
  EXPECT_EQ(Hand()->CurrentGesture(), Gesture::None) << "a touch hides the hand";
  H().PointerUp(SlotPoint(1));
  H().Frames(1);
  Drop(Index(2, 2));
  EXPECT_EQ(Offered()->id, 0) << "the piece went back to its slot";
  EXPECT_EQ(OccupiedCells().size(), 7u);
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_EQ(Hand()->CurrentGesture(), Gesture::Move);
}

TEST_F(TutorialTest, WithRotationTheThreeBoardsTeachPlacingTurningAndACrossAndThenAGameStarts) {
  // Board 1: the single cell completes row 4.
  Drop(36);
  EXPECT_TRUE(OccupiedCells().empty());
  EXPECT_EQ(GameController::Score(), 1 + 8);
  NextBoard();

  // Board 2: the hand taps the rotation switch, shown off.
  EXPECT_EQ(Gc()->indexTutCurrent, 1);
  EXPECT_EQ(OccupiedCells().size(), 14u);
  EXPECT_EQ(GameController::Score(), 0);
  ASSERT_NE(Offered(), nullptr);
  EXPECT_EQ(Offered()->id, 1);
  EXPECT_TRUE(Gc()->_btnRotateOff->ActiveSelf());
  EXPECT_FALSE(Gc()->_btnRotateOn->ActiveSelf());
  ASSERT_EQ(GestureNow(), Gesture::Point);
  EXPECT_EQ(Hand()->posEnd, Gc()->_btnRotateOff);

  // The pair lying flat cannot cover 27 and 35: refused, and the hand stays on the switch.
  H().Tap(SlotPoint(1));  // rotate mode is off: a tap turns nothing
  H().Seconds(0.3);
  EXPECT_FLOAT_EQ(Offered()->Angle(), 0);
  Drop(27);
  EXPECT_EQ(Offered()->id, 1);
  EXPECT_EQ(OccupiedCells().size(), 14u);
  EXPECT_EQ(Hand()->posEnd, Gc()->_btnRotateOff);

  ASSERT_TRUE(H().Click("BtnRotateOff"));
  EXPECT_TRUE(Gc()->isRotateOn);
  ASSERT_EQ(GestureNow(), Gesture::Point);
  EXPECT_EQ(Hand()->posEnd, Gc()->_listSpawnPos[1]) << "next the hand taps the piece";

  H().Tap(SlotPoint(1));
  H().Seconds(0.3);
  EXPECT_FLOAT_EQ(Offered()->Angle(), 90);
  EXPECT_EQ(GameController::NumRotate(), 3);
  ASSERT_EQ(GestureNow(), Gesture::Move);
  EXPECT_EQ(HandCell(), 35);
  H().Tap(SlotPoint(1));  // once turned, further taps do nothing
  H().Seconds(0.3);
  EXPECT_FLOAT_EQ(Offered()->Angle(), 90);

  const Block* pair = Offered();
  bool firstOnTop = pair->Items[0]->GetNode()->Position().y > pair->Items[1]->GetNode()->Position().y;
  Drop(firstOnTop ? 27 : 35);
  EXPECT_TRUE(OccupiedCells().empty()) << "rows 3 and 4 cleared";
  NextBoard();

  // Board 3: the square into the middle of the cross clears two rows and two columns.
  EXPECT_EQ(Gc()->indexTutCurrent, 2);
  EXPECT_EQ(OccupiedCells().size(), 24u);
  ASSERT_NE(Offered(), nullptr);
  EXPECT_EQ(Offered()->id, 8);
  EXPECT_EQ(Offered()->ColorId(), 0);
  ASSERT_EQ(GestureNow(), Gesture::Move);
  EXPECT_EQ(HandCell(), 27);
  Drop(27);
  EXPECT_TRUE(OccupiedCells().empty());
  EXPECT_TRUE(GameController::isTutorial) << "the end waits for the 2 s";
  NextBoard();

  // The end: stored, a normal game on an empty board, saving on.
  EXPECT_FALSE(GameController::isTutorial);
  EXPECT_EQ(Settings::GetInt("Tutorial"), 1);
  EXPECT_TRUE(Gc()->isSavegame);
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_TRUE(OccupiedCells().empty());
  for (int u = 0; u < 3; ++u) EXPECT_NE(Gc()->BlockInSlot(u), nullptr);
  EXPECT_EQ(Hand()->CurrentGesture(), Gesture::None);
  EXPECT_TRUE(engine::Log::Contains("analytics event CompleteTutorial"));
  EXPECT_FALSE(engine::Log::Contains("Index Tut_________"));

  // From now on the sets come without the tutorial, and the game is saved.
  H().Pause();
  EXPECT_NE(Settings::GetString("keyMap"), "");
}

TEST_F(TutorialTest, WithRotationDisabledBoardTwoIsSkippedAndTheEndFollowsBoardThree) {
  Gc()->isEnableRotate = false;
  Drop(36);
  NextBoard();
  EXPECT_TRUE(engine::Log::Contains("Index Tut_________2"));
  EXPECT_EQ(Gc()->indexTutCurrent, 2);
  ASSERT_NE(Offered(), nullptr);
  EXPECT_EQ(Offered()->id, 8);
  Drop(27);
  NextBoard();
  EXPECT_FALSE(GameController::isTutorial);
  EXPECT_EQ(Settings::GetInt("Tutorial"), 1);
  for (int u = 0; u < 3; ++u) EXPECT_NE(Gc()->BlockInSlot(u), nullptr);
  EXPECT_EQ(engine::Log::CountErrors(), 0) << "a board laid after a cleared line touches none of its cells";
}

// Leaving the scene abandons the tutorial: nothing is stored and it starts again at board 1.
TEST_F(TutorialTest, AReloadMidwayStartsAgainAtBoardOneWithNothingSaved) {
  Drop(36);
  NextBoard();
  ASSERT_EQ(Gc()->indexTutCurrent, 1);
  H().Reload();
  PlayFromHome();
  H().Seconds(0.5);
  EXPECT_TRUE(GameController::isTutorial);
  EXPECT_EQ(Gc()->indexTutCurrent, 0);
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{32, 33, 34, 35, 37, 38, 39}));
  EXPECT_EQ(Settings::GetString("keyMap"), "");
  EXPECT_EQ(Settings::GetInt("Tutorial"), 0);
}
