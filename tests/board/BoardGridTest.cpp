// The board grid and its line probes: geometry, cell and probe order, previews cast by a
// dragged piece, and emptying when the board is hidden and shown.
#include "BoardFixture.h"

using engine::Vec2;

class BoardGridTest : public BoardFixture {};

TEST_F(BoardGridTest, SixtyFourCellsInIndexOrderOnTheBoardPitch) {
  ASSERT_EQ(Gc()->BoardSize, 8);
  ASSERT_EQ(Gc()->BoardItems.size(), 64u);
  Vec2 centre = Gc()->_bgItemInGameContainer->Position().xy();
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(Cell(i)->index, i);
    int c = i % 8, r = i / 8;
    Vec2 expected = centre + Vec2(kPitch * (float(c) - 3.5f), kPitch * (3.5f - float(r)));
    EXPECT_NEAR(CellPoint(i).x, expected.x, 1e-4f) << "cell " << i;
    EXPECT_NEAR(CellPoint(i).y, expected.y, 1e-4f) << "cell " << i;
  }
  // Corners: 0 top left, 7 top right, 56 bottom left, 63 bottom right.
  EXPECT_LT(CellPoint(0).x, CellPoint(7).x);
  EXPECT_GT(CellPoint(0).y, CellPoint(56).y);
  EXPECT_NEAR((CellPoint(63) - CellPoint(56)).x, 7 * kPitch, 1e-4f);
}

TEST_F(BoardGridTest, ProbesComeColumnZeroRowZeroThenColumnsThenRowsAndListCellsInOrder) {
  const auto& probes = Gc()->RaycasCheckFulls;
  ASSERT_EQ(probes.size(), 16u);
  // (is column, line number) of each probe in list order.
  std::vector<std::pair<bool, int>> order{{true, 0}, {false, 0}};
  for (int c = 1; c < 8; ++c) order.push_back({true, c});
  for (int r = 1; r < 8; ++r) order.push_back({false, r});
  for (size_t p = 0; p < 16; ++p) {
    auto [isColumn, line] = order[p];
    std::vector<int> want, got;
    for (int k = 0; k < 8; ++k) want.push_back(isColumn ? Index(line, k) : Index(k, line));
    for (auto* cell : probes[p]->Items) got.push_back(cell->index);
    EXPECT_EQ(got, want) << "probe " << p;
  }
}

// Previews follow the dragged piece cell by cell. Moving a pair by one cell hands the middle
// board cell from one of its cells to the other; whichever goes first, the preview stays.
TEST_F(BoardGridTest, AMovedPieceKeepsThePreviewItsOtherCellJustTook) {
  for (int step : {+1, -1}) {
    SCOPED_TRACE(step);
    StartPlain();
    Block* piece = Deal(TemplateOf({"##"}));
    ASSERT_NE(piece, nullptr);
    H().PointerDown(SlotPoint(1));
    H().Frames(2);
    H().PointerMove(FingerFor(piece, Index(3, 3)));
    H().Frames(30);
    ASSERT_EQ(PreviewedCells(), (std::vector<int>{Index(3, 3), Index(4, 3)}));
    const std::vector<int> before = PreviewedCells();
    const std::vector<int> want = step > 0 ? std::vector<int>{Index(4, 3), Index(5, 3)}
                                           : std::vector<int>{Index(2, 3), Index(3, 3)};
    Vec2 moved = FingerFor(piece, Index(3, 3)) + Vec2(kPitch * float(step), 0);
    H().PointerMove(moved);
    // Frame by frame: a lost preview would only show until the next update repairs it.
    for (int f = 0; f < 10; ++f) {
      H().Frames(1);
      std::vector<int> now = PreviewedCells();
      ASSERT_TRUE(now == before || now == want) << "frame " << f << ": " << ::testing::PrintToString(now);
    }
    EXPECT_EQ(PreviewedCells(), want);
    H().PointerUp(moved);
    H().Frames(1);
    EXPECT_EQ(OccupiedCells(), want);
    H().Seconds(0.5);
  }
}

TEST_F(BoardGridTest, HidingAndShowingTheBoardEmptiesEveryCell) {
  StartPlain();
  Deal(TemplateOf({"##", "##"}), 0);
  Block* held = Deal(TemplateOf({"###"}), 2);
  DragTo(0, Index(2, 2));
  H().Seconds(0.5);
  // A second piece held over the board so some cells show a preview.
  H().PointerDown(SlotPoint(2));
  H().Frames(2);
  H().PointerMove(FingerFor(held, Index(0, 6)));
  H().Frames(30);
  ASSERT_FALSE(OccupiedCells().empty());
  ASSERT_FALSE(PreviewedCells().empty());

  Gc()->_bgItemInGameContainer->SetActive(false);
  Gc()->_bgItemInGameContainer->SetActive(true);
  for (int i = 0; i < 64; ++i) {
    EXPECT_FALSE(Cell(i)->HasItem) << i;
    EXPECT_EQ(Cell(i)->CurBlock, nullptr) << i;
  }
  H().PointerUp(FingerFor(held, Index(0, 6)));
  H().Frames(1);
}
