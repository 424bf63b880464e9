// The dealer: the first deal, the hardness bands and fit rules by pieces placed, a board on
// which nothing fits, game over, the template lists' order, and a replay right after a start.
#include "BoardFixture.h"

namespace {
std::set<int> Ids(const std::vector<Block*>& list) {
  std::set<int> ids;
  for (auto* b : list) ids.insert(b->id);
  return ids;
}
std::vector<int> IdOrder(const std::vector<Block*>& list) {
  std::vector<int> ids;
  for (auto* b : list) ids.push_back(b->id);
  return ids;
}
}  // namespace

class DealerTest : public BoardFixture {
 protected:
  // Deals three pieces on the board the `setUp` lays, with `countBlock` pieces placed so far.
  template <class F>
  std::vector<Block*> DealWith(float countBlock, F setUp) {
    Gc()->ReplayGame();
    setUp();
    Gc()->CountBlock = countBlock;
    Gc()->CreateThreeBlock();
    return {Gc()->BlockInSlot(0), Gc()->BlockInSlot(1), Gc()->BlockInSlot(2)};
  }
  // Templates found only in the hard list.
  std::set<int> HardOnly() const {
    std::set<int> hard = Ids(Gc()->HardBlockPrefabs), soft = Ids(Gc()->BlocksPrefabs);
    for (int id : Ids(Gc()->NormalBlocksPrefabs)) soft.insert(id);
    std::set<int> out;
    for (int id : hard)
      if (!soft.count(id)) out.insert(id);
    return out;
  }
  void SetUp() override {
    BoardFixture::SetUp();
    StartPlain();
  }
  // Half the board placed in a checkerboard, a single cell and a 2 x 2 square waiting: dropping
  // the single cell leaves the square, which fits nowhere.
  void EndGameOnACheckerboard() {
    for (int i = 0; i < 64; ++i)
      if ((i % 8 + i / 8) % 2 == 0) Fill(i);
    Deal(TemplateOf({"#"}), 0);
    Block* stuck = Deal(TemplateOf({"##", "##"}), 2);
    ASSERT_FALSE(stuck->CanUse);
    DragTo(0, Index(1, 0));
    H().Seconds(0.4);
  }
};

TEST_F(DealerTest, TheFirstDealOfAGameFitsWithThreeShapesAndThreeColours) {
  const std::set<int> hard = HardOnly();
  ASSERT_FALSE(hard.empty());
  for (int round = 0; round < 40; ++round) {
    StartDealt();
    std::set<int> shapes, colours;
    for (int slot = 0; slot < 3; ++slot) {
      Block* piece = Gc()->BlockInSlot(slot);
      ASSERT_NE(piece, nullptr) << "round " << round << " slot " << slot;
      EXPECT_TRUE(piece->CanUse);
      EXPECT_FALSE(hard.count(piece->id)) << "a hard piece in the first deal";
      shapes.insert(piece->id);
      colours.insert(piece->ColorId());
    }
    EXPECT_EQ(shapes.size(), 3u);
    EXPECT_EQ(colours.size(), 3u);
  }
}

// Hard pieces: none up to 30 pieces placed; above 30 slot 2 draws them 5 times in 100; above
// 230 slot 2 draws them 95 times in 100 and slots 0 and 1 almost never.
TEST_F(DealerTest, HardPiecesFollowTheBandOfPiecesPlaced) {
  const std::set<int> hard = HardOnly();
  struct Band {
    float countBlock;
    double minShare[3], maxShare[3];
  };
  const Band bands[] = {
      {30, {0, 0, 0}, {0, 0, 0}},
      {31, {0, 0, 0.01}, {0, 0, 0.11}},
      {231, {0, 0.01, 0.88}, {0, 0.18, 1}},
  };
  const int deals = 400;
  for (const Band& band : bands) {
    SCOPED_TRACE(band.countBlock);
    int hardCount[3] = {0, 0, 0};
    for (int d = 0; d < deals; ++d) {
      auto pieces = DealWith(band.countBlock, [] {});
      for (int s = 0; s < 3; ++s) {
        ASSERT_NE(pieces[size_t(s)], nullptr);
        if (hard.count(pieces[size_t(s)]->id)) ++hardCount[s];
      }
    }
    for (int s = 0; s < 3; ++s) {
      double share = double(hardCount[s]) / deals;
      EXPECT_GE(share, band.minShare[s]) << "slot " << s;
      EXPECT_LE(share, band.maxShare[s]) << "slot " << s;
    }
  }
}

// With a single 2 x 2 hole on the board, most shapes do not fit: which slots are still given
// only fitting pieces depends on the pieces placed.
TEST_F(DealerTest, WhichSlotsMustFitDependsOnThePiecesPlaced) {
  struct Rule {
    float countBlock;
    bool mustFit[3];
  };
  const Rule rules[] = {{0, {true, true, true}},    {119, {true, true, true}}, {120, {true, true, false}},
                        {189, {true, true, false}}, {190, {true, false, false}}, {231, {true, false, false}}};
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.countBlock);
    int misfits[3] = {0, 0, 0};
    for (int d = 0; d < 120; ++d) {
      auto pieces = DealWith(rule.countBlock, [this] { FillAllBut({0, 1, 8, 9}); });
      for (int s = 0; s < 3; ++s) {
        ASSERT_NE(pieces[size_t(s)], nullptr);
        if (!pieces[size_t(s)]->CanUse) ++misfits[s];
      }
    }
    for (int s = 0; s < 3; ++s)
      if (rule.mustFit[s])
        EXPECT_EQ(misfits[s], 0) << "slot " << s << " must get a fitting piece";
      else
        EXPECT_GT(misfits[s], 0) << "slot " << s << " may get any piece";
  }
}

// Nothing fits: the pieces are dealt anyway (shapes may repeat), shown unusable, the saved game
// is cleared, and the game goes on until the player acts.
TEST_F(DealerTest, ABoardOnWhichNothingFitsFadesThePiecesButDoesNotEndTheGame) {
  engine::Settings::SetString(GameController::keyDataMap, "{\"saved\":true}");
  Gc()->isSavegame = true;
  auto pieces = DealWith(0, [this] { FillAllBut({}); });
  for (int s = 0; s < 3; ++s) {
    ASSERT_NE(pieces[size_t(s)], nullptr) << "slot " << s;
    EXPECT_FALSE(pieces[size_t(s)]->CanUse);
    EXPECT_FLOAT_EQ(pieces[size_t(s)]->Items[0]->Render->color.a, 0.3f);
  }
  EXPECT_FALSE(Gc()->isSavegame);
  EXPECT_EQ(engine::Settings::GetString(GameController::keyDataMap, ""), "") << "the saved game is cleared";
  H().Seconds(4);
  EXPECT_TRUE(Gc()->IsPlaying);
  EXPECT_FALSE(engine::Log::Contains("GAMEOVER"));
  EXPECT_EQ(engine::Settings::GetInt(GameController::countGameOver, 0), 0);
}

// A drop that leaves only pieces that fit nowhere ends the game: input stops, the placed cells
// turn grey, and the finished game is counted.
TEST_F(DealerTest, ADropThatLeavesNoFittingPieceEndsTheGame) {
  EndGameOnACheckerboard();
  EXPECT_FALSE(Gc()->IsPlaying);
  EXPECT_TRUE(engine::Log::Contains("GAMEOVER"));
  EXPECT_EQ(engine::Settings::GetInt(GameController::countGameOver, 0), 1);
  H().Seconds(1.6);
  for (int i : OccupiedCells()) {
    ASSERT_NE(Cell(i)->CurBlock, nullptr);
    EXPECT_TRUE(Cell(i)->CurBlock->GrayScale) << i;
    EXPECT_NEAR(Cell(i)->CurBlock->grayScaleAmount, 1.0f, 1e-3f) << i;
  }
  // No input is read any more.
  H().PointerDown(SlotPoint(2));
  H().Frames(5);
  EXPECT_EQ(Gc()->_curBlock, nullptr);
  H().PointerUp(SlotPoint(2));
  H().Frames(1);
}

// Cells go back to the pool while still turning grey; the next game's cells come out of it
// without grey, whenever the new game starts.
TEST_F(DealerTest, CellsGreyedAtGameOverComeBackFromThePoolUnstained) {
  for (double restartAfter : {0.5, 2.0}) {
    SCOPED_TRACE(restartAfter);
    StartPlain();
    EndGameOnACheckerboard();
    ASSERT_FALSE(Gc()->IsPlaying);
    H().Seconds(restartAfter);
    StartPlain();
    Deal(TemplateOf({"###", "###", "###"}), 1);
    DragTo(1, Index(2, 2));
    H().Seconds(1.6);
    ASSERT_EQ(OccupiedCells().size(), 9u);
    for (int i : OccupiedCells()) {
      EXPECT_FALSE(Cell(i)->CurBlock->GrayScale) << i;
      EXPECT_EQ(Cell(i)->CurBlock->grayScaleAmount, 0.0f) << i;
    }
  }
}

// The dealer shuffles its own copies: the scene's lists keep id order, so lookups by id and
// the single cell at the head of the easy list stay right after any number of deals.
TEST_F(DealerTest, TemplateListsKeepTheirOrderAfterManyDeals) {
  const auto easy = IdOrder(Gc()->BlocksPrefabs), normal = IdOrder(Gc()->NormalBlocksPrefabs),
             hard = IdOrder(Gc()->HardBlockPrefabs);
  for (int d = 0; d < 60; ++d) DealWith(float(d * 4), [this, d] {
      if (d % 3 == 0) FillAllBut({0, 1, 8, 9});
    });
  for (size_t i = 0; i < Gc()->BlockAllPrefabs.size(); ++i) EXPECT_EQ(Gc()->BlockAllPrefabs[i]->id, int(i));
  EXPECT_EQ(ShapeOf(Gc()->BlocksPrefabs[0]).size(), 1u) << "BlocksPrefabs[0] is the single cell";
  EXPECT_EQ(IdOrder(Gc()->BlocksPrefabs), easy);
  EXPECT_EQ(IdOrder(Gc()->NormalBlocksPrefabs), normal);
  EXPECT_EQ(IdOrder(Gc()->HardBlockPrefabs), hard);
}

// A start deals 0.6 s later; a replay pressed before that cancels the pending deal, so the new
// game still holds exactly three pieces.
TEST_F(DealerTest, AReplayRightAfterAStartStillGivesExactlyThreePieces) {
  for (bool firstStart : {true, false}) {
    SCOPED_TRACE(firstStart);
    Gc()->isFisrt = firstStart;
    Gc()->StopGame();
    Gc()->StartGame(true);
    H().Seconds(0.3);
    Gc()->StopGame();  // the replay button: stop, delete the saved game, start again
    Gc()->ClearSaveGameData();
    Gc()->StartGame(true);
    H().Seconds(0.35);
    EXPECT_TRUE(Gc()->CheckEmptySet()) << "the first start's deal must have been cancelled";
    H().Seconds(1.2);
    int pieces = 0;
    for (engine::Node* n : PoolingBlock::Pool->Spawned())
      if (n->GetComponent<Block>()) ++pieces;
    EXPECT_EQ(pieces, 3);
    for (int s = 0; s < 3; ++s) {
      ASSERT_NE(Gc()->BlockInSlot(s), nullptr) << "slot " << s;
      EXPECT_EQ(Gc()->_listSpawnPos[size_t(s)]->ChildCount(), 1) << "slot " << s;
    }
  }
}

// Scene-start steps run in no fixed order, so a start may be asked for before the controller
// has prepared its templates: it must deal or refuse, never crash. Run in a child process so a
// crash fails this test alone.
TEST(DealerStartOrderTest, AStartBeforeTheSceneHasStartedDoesNotCrash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engine::Log::SetEcho(false);
        // The harness ends before exit, so the child removes its temporary profile.
        const int code = [] {
          engine::Harness h;
          if (!h.Ok() || !GameController::Instance) return 2;
          GameController::isTutorial = false;
          GameController::SetNumberTutorial(1);
          GameController::Instance->isFisrt = false;
          GameController::Instance->StartGame(false);
          h.Frames(30);
          return 0;
        }();
        std::exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}
