// Shared set-up of the board tests: a booted game scene on the virtual clock, a plain running
// board, pieces dealt by shape, crowded boards, and drags through the real input loop.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "board/RaycasCheckFull.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"
#include "ui/LHome.h"
#include "ui/PopupDailyGift.h"
#include "ui/UIController.h"

class BoardFixture : public ::testing::Test {
 protected:
  static constexpr float kPitch = 0.82f;

  void SetUp() override { Boot(); }
  void TearDown() override { harness_.reset(); }

  // A fresh launch; with enterGame false it stays on the home screen's first frame.
  void Boot(engine::Harness::Options options = {}, bool enterGame = true) {
    harness_.reset();
    engine::Log::Clear();
    if (options.seed == 1) options.seed = seed_;
    // Each harness is a fresh launch of the app: its first home visit starts a game (the
    // daily gift, which would come first once the tutorial is done, is left to its own tests).
    GameController::isFisrtOpenApp = true;
    PopupDailyGift::offerOnHome = offerDailyGift_;
    // A player past the tutorial unless a test asks for the first run.
    if (!firstRun_) options.settings.emplace("Tutorial", 1);
    // Stored scores already rescaled once, so a saved game a test lays out keeps its score.
    options.settings.emplace("is_validated_best_score", 1);
    harness_ = std::make_unique<engine::Harness>(options);
    ASSERT_TRUE(harness_->Ok()) << "the game scene did not start";
    ASSERT_NE(GameController::Instance, nullptr);
    if (enterGame) EnterGame();
  }

  // Into a game the way a player's first launch gets there: the home screen starts one by
  // itself after its 5-second routine. Waiting for that first keeps it from restarting the
  // board a test is laying out, and waiting out the header and footer slide-in keeps the
  // slots (children of the footer) still under the points a test reads and presses.
  void EnterGame() {
    FramesUntil([] { return GameController::Instance && GameController::Instance->IsPlaying; }, 6 * 60 + 30);
    if (Gc()->contentError.empty()) {
      ASSERT_TRUE(Gc()->IsPlaying) << "no game started from the home screen";
    }
    FramesUntil([] { return !BarsSliding(); }, 60);
    ASSERT_FALSE(BarsSliding()) << "the header and footer never came to rest";
    H().Frames(2);
  }

  // Back into a game from the home screen that a reload shows (the run's first home visit
  // is over, so nothing starts by itself): its 5-second guard begins with the home screen's
  // start and must end before a real press on Play counts.
  void PlayFromHome() {
    FramesUntil([] { return HomeChecking(); }, 10);
    ASSERT_TRUE(HomeChecking()) << "the home screen's guard never began";
    FramesUntil([] { return !HomeChecking(); }, 6 * 60);
    ASSERT_TRUE(UIController::Instance->HomePage->IsVisible()) << "the home screen is not shown";
    ASSERT_TRUE(H().Click("btPlay")) << "no shown Play button";
    EnterGame();
  }

  engine::Harness& H() { return *harness_; }
  // Ends the run as a quit does (unsaved settings are saved into its profile).
  void Quit() { harness_.reset(); }
  GameController* Gc() const { return GameController::Instance; }

  // A running, empty board with no piece dealt and the tutorial out of the way: the state a
  // tutorial step lays its own board on.
  void StartPlain() {
    GameController::isTutorial = false;
    GameController::SetNumberTutorial(1);
    Gc()->ReplayGame();
    H().Frames(1);
  }

  // A fresh game as the screens start it, dealt at once.
  void StartDealt() {
    GameController::isTutorial = false;
    GameController::SetNumberTutorial(1);
    Gc()->isFisrt = false;
    Gc()->StopGame();
    Gc()->ClearSaveGameData();
    Gc()->StartGame(false);
    H().Frames(30);  // the pieces slide into their slots
  }

  // --- templates ----------------------------------------------------------------------

  // Grid cells (column, row downwards) of a template, moved so the smallest are 0.
  static std::set<std::pair<int, int>> ShapeOf(const Block* templ) {
    std::set<std::pair<int, int>> out;
    if (!templ || !templ->BlocksContain) return out;
    std::vector<engine::Vec3> at;
    for (engine::Node* child : templ->BlocksContain->Children())
      if (child->ActiveSelf()) at.push_back(child->localPosition);
    if (at.empty()) return out;
    float minX = at[0].x, maxY = at[0].y;
    for (auto& p : at) minX = std::min(minX, p.x), maxY = std::max(maxY, p.y);
    for (auto& p : at) out.insert({int(std::lround((p.x - minX) / kPitch)), int(std::lround((maxY - p.y) / kPitch))});
    return out;
  }

  // The position in BlockAllPrefabs of the template drawn by `rows` ('#' = a cell).
  int TemplateOf(std::vector<std::string> rows) const {
    std::set<std::pair<int, int>> want;
    for (int r = 0; r < int(rows.size()); ++r)
      for (int c = 0; c < int(rows[r].size()); ++c)
        if (rows[r][c] == '#') want.insert({c, r});
    for (int i = 0; i < int(Gc()->BlockAllPrefabs.size()); ++i)
      if (ShapeOf(Gc()->BlockAllPrefabs[i]) == want) return i;
    ADD_FAILURE() << "no piece template has the shape " << ::testing::PrintToString(rows);
    return 0;
  }

  // Deals one piece of template `templ` into `slot` the way a restored game does.
  Block* Deal(int templ, int slot = 1, int color = 0) {
    Gc()->SpawnOneItem(Gc()->BlockAllPrefabs[size_t(templ)], slot, color);
    H().Frames(24);  // slide-in from below (0.3 s)
    return Gc()->BlockInSlot(slot);
  }

  // --- board ------------------------------------------------------------------------------

  BackgroundItem* Cell(int index) const { return Gc()->BoardItems[size_t(index)]; }
  engine::Vec2 CellPoint(int index) const { return Cell(index)->GetNode()->Position().xy(); }
  static int Index(int col, int row) { return col + row * 8; }

  // Marks a board cell occupied by a placed cell of colour `color`, as a landed piece leaves it.
  void Fill(int index, int color = 0) {
    BackgroundItem* bg = Cell(index);
    engine::Node* node = PoolingBlock::Pool->Spawn(Gc()->ItemBlockPrefab, bg->GetNode()->Position(), bg->GetNode());
    auto* item = node->GetComponent<BlockItem>();
    item->SetDefaulSprite(Gc()->BlockItemSprites[size_t(color)], color);
    bg->ApplyBlock(item);
  }
  void FillAllBut(const std::set<int>& keepFree, int color = 0) {
    for (int i = 0; i < 64; ++i)
      if (!keepFree.count(i)) Fill(i, color);
  }
  void FillRows(const std::vector<int>& rows, const std::set<int>& keepFree, int color = 0) {
    for (int r : rows)
      for (int c = 0; c < 8; ++c)
        if (!keepFree.count(Index(c, r)) && !Cell(Index(c, r))->HasItem) Fill(Index(c, r), color);
  }

  std::vector<int> OccupiedCells() const {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i)
      if (Cell(i)->HasItem) out.push_back(i);
    return out;
  }
  // Cells showing a preview of the dragged piece (a piece cell over them, none placed).
  std::vector<int> PreviewedCells() const {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i)
      if (!Cell(i)->HasItem && Cell(i)->CurBlock) out.push_back(i);
    return out;
  }

  // --- input --------------------------------------------------------------------------------

  engine::Vec2 SlotPoint(int slot) const { return Gc()->_listSpawnPos[size_t(slot)]->Position().xy(); }

  // Where the finger must be for the piece's first cell to sit on board cell `index` once the
  // piece is at full size (it floats _moveOffset above the finger).
  engine::Vec2 FingerFor(const Block* piece, int index) const {
    float s = piece->GetNode()->localScale.x;
    engine::Vec3 o0 = (piece->Items[0]->GetNode()->Position() - piece->GetNode()->Position()) / s;
    return CellPoint(index) - o0.xy() - Gc()->_moveOffset.xy();
  }

  // Press on the slot, pick in the first held frame, carry the piece to `index` and hold it
  // there long enough for the pick-up growth and a preview update, then release.
  void DragTo(int slot, int index, int holdFrames = 30) {
    const Block* piece = Gc()->BlockInSlot(slot);
    ASSERT_NE(piece, nullptr) << "slot " << slot << " is empty";
    engine::Vec2 finger = FingerFor(piece, index);
    H().PointerDown(SlotPoint(slot));
    H().Frames(2);
    H().PointerMove(finger);
    H().Frames(holdFrames);
    H().PointerUp(finger);
    H().Frames(1);
  }

  // Steps frames until `done` holds (at most `maxFrames`); returns the frames stepped.
  template <class F>
  int FramesUntil(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      H().Frames(1);
    }
    return maxFrames;
  }

  static bool BarsSliding() {
    auto* ui = UIController::Instance;
    if (!ui) return false;
    return (ui->objHeader && engine::tween::IsPlaying(ui->objHeader)) ||
           (ui->objFooter && engine::tween::IsPlaying(ui->objFooter));
  }
  static bool HomeChecking() {
    auto* ui = UIController::Instance;
    return ui && ui->HomePage && ui->HomePage->isCheckingDailyGift;
  }

  std::uint64_t seed_ = 7;
  bool offerDailyGift_ = false;  // the home screen offers the daily gift when one is due
  bool firstRun_ = false;  // true: a fresh profile as a new player has it, tutorial and all

 private:
  std::unique_ptr<engine::Harness> harness_;
};
