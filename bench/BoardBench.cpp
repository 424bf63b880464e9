// Board-play costs per frame on the real scene (headless, no drawing): dragging over a crowded
// board, the game-over test with three 5-cell pieces, and the frame that clears six lines.
// Goal: under 0.5 ms each (a frame has 16.7 ms). Recorded on the 15-core build machine under
// load, RelWithDebInfo, medians of 3 runs: drag frame 15 us, preview step alone 7 us,
// CheckGameOver 88 us, six-line clear frame 26 us (slowest frame after it about 100 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/platform/headless/Harness.h"
#include "ui/PopupDailyGift.h"

using engine::Vec2;

namespace {

// --- a booted scene and the few moves the benchmarks need -------------------------------------

struct Board {
  std::unique_ptr<engine::Harness> h;
  GameController* gc = nullptr;

  Board() {
    engine::Log::SetEcho(false);
    engine::Harness::Options o;
    o.seed = 3;
    GameController::isFisrtOpenApp = true;
    PopupDailyGift::offerOnHome = false;  // straight on to the game, no gift popup over the board
    o.settings["Tutorial"] = 1;
    h = std::make_unique<engine::Harness>(o);
    gc = GameController::Instance;
    GameController::isTutorial = false;
    GameController::SetNumberTutorial(1);
    // The home screen starts a game by itself 5 s after loading; let that pass first.
    for (int i = 0; i < 6 * 60 + 30 && gc && !gc->IsPlaying; ++i) h->Frames(1);
    h->Frames(2);
  }
  bool Ok() const { return h->Ok() && gc; }

  // An empty running board with the slots at rest: the header and footer slide back in over
  // 0.5 s after a restart, and the new set would come at 0.6 s.
  void Plain() {
    gc->ReplayGame();
    h->Frames(33);
  }
  void Fill(int index) {
    BackgroundItem* bg = gc->BoardItems[size_t(index)];
    engine::Node* n = PoolingBlock::Pool->Spawn(gc->ItemBlockPrefab, bg->GetNode()->Position(), bg->GetNode());
    auto* item = n->GetComponent<BlockItem>();
    item->SetDefaulSprite(gc->BlockItemSprites[0], 0);
    bg->ApplyBlock(item);
  }
  void FillAllBut(const std::set<int>& free) {
    for (int i = 0; i < 64; ++i)
      if (!free.count(i)) Fill(i);
  }
  Block* Deal(int templ, int slot) {
    gc->SpawnOneItem(gc->BlockAllPrefabs[size_t(templ)], slot, slot);
    h->Frames(24);
    return gc->BlockInSlot(slot);
  }
  int TemplateWithCells(int cells, bool wide) const {
    for (size_t i = 0; i < gc->BlockAllPrefabs.size(); ++i) {
      Block* t = gc->BlockAllPrefabs[i];
      if (!t->BlocksContain || t->BlocksContain->ChildCount() != cells) continue;
      float minY = 1e9f, maxY = -1e9f;
      for (auto* c : t->BlocksContain->Children()) minY = std::min(minY, c->localPosition.y), maxY = std::max(maxY, c->localPosition.y);
      if (wide == (maxY - minY < 0.1f)) return int(i);
    }
    return 0;
  }
  // 52 cells placed: rows 0-6 each keep one free cell in columns 5-7, the bottom row keeps
  // columns 0-4 free for a 5-cell line.
  void Crowd() {
    std::set<int> free{56, 57, 58, 59, 60};
    for (int r = 0; r < 7; ++r) free.insert(5 + r % 3 + r * 8);
    FillAllBut(free);
  }
  Vec2 Slot(int s) const { return gc->_listSpawnPos[size_t(s)]->Position().xy(); }
  Vec2 FingerFor(const Block* piece, int index) const {
    float s = piece->GetNode()->localScale.x;
    engine::Vec3 o0 = (piece->Items[0]->GetNode()->Position() - piece->GetNode()->Position()) / s;
    return gc->BoardItems[size_t(index)]->GetNode()->Position().xy() - o0.xy() - gc->_moveOffset.xy();
  }
};

Board& Shared() {
  static Board board;
  return board;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

// --- dragging ---------------------------------------------------------------------------------

// A 5-cell line held over a crowded board with no full line standing: over its gap in the
// bottom row it completes that row and five columns (six lines recoloured); one cell further it
// fits nowhere and every preview is withdrawn. The preview runs in every frame here, not every 0.05 s, so each
// measured frame is the worst one.
static void BM_DragFrameOverCrowdedBoard(benchmark::State& state) {
  Board& b = Shared();
  if (!b.Ok()) return state.SkipWithError("the scene did not start");
  b.Plain();
  b.Crowd();
  Block* piece = b.Deal(b.TemplateWithCells(5, true), 1);
  if (!piece) return state.SkipWithError("no 5-cell line");
  const Vec2 fits = b.FingerFor(piece, 56), blocked = b.FingerFor(piece, 57);
  const float interval = b.gc->intervalCheckBlockMove;
  b.gc->intervalCheckBlockMove = 0;
  b.h->PointerDown(b.Slot(1));
  b.h->Frames(2);
  b.h->PointerMove(fits);
  b.h->Frames(30);
  if (!piece->IsPlacable || b.gc->lst.size() != 6) {
    std::string why = "the held piece does not complete six lines (placable " + std::to_string(piece->IsPlacable) +
                      ", lines " + std::to_string(b.gc->lst.size()) + ")";
    state.SkipWithError(why.c_str());
  }
  state.counters["lines_shown"] = double(b.gc->lst.size());
  bool over = false;
  for (auto _ : state) {
    over = !over;
    b.h->PointerMove(over ? blocked : fits);
    b.h->Frames(1);
  }
  b.h->PointerUp(b.Slot(1));
  b.h->Frames(40);
  b.gc->intervalCheckBlockMove = interval;
}
BENCHMARK(BM_DragFrameOverCrowdedBoard)->Unit(benchmark::kMicrosecond);

// The preview step alone (the work the throttle spaces out): piece preview, its scale reset and
// the lines-about-to-clear display, over the same crowded board.
static void BM_PreviewUpdateOverCrowdedBoard(benchmark::State& state) {
  Board& b = Shared();
  if (!b.Ok()) return state.SkipWithError("the scene did not start");
  b.Plain();
  b.Crowd();
  Block* piece = b.Deal(b.TemplateWithCells(5, true), 1);
  if (!piece) return state.SkipWithError("no 5-cell line");
  b.h->PointerDown(b.Slot(1));
  b.h->Frames(2);
  b.h->PointerMove(b.FingerFor(piece, 56));
  b.h->Frames(30);
  engine::Vec3 fits = piece->GetNode()->Position();
  engine::Vec3 blocked = fits + engine::Vec3(0.82f, 0, 0);
  bool over = false;
  for (auto _ : state) {
    over = !over;
    piece->GetNode()->SetPosition(over ? blocked : fits);
    piece->UpdateBlock();
    piece->ResetItemFull();
    b.gc->DisplayCanClear();
  }
  piece->GetNode()->SetPosition(fits);
  b.h->PointerUp(b.Slot(1));
  b.h->Frames(40);
}
BENCHMARK(BM_PreviewUpdateOverCrowdedBoard)->Unit(benchmark::kMicrosecond);

// --- game over --------------------------------------------------------------------------------

// Three 5-cell pieces on a nearly full board (44 cells placed, no full line) where runs of four
// free cells tempt every start cell: each piece is tried at every free cell and fits nowhere.
static void BM_CheckGameOverThreeFiveCellPieces(benchmark::State& state) {
  Board& b = Shared();
  if (!b.Ok()) return state.SkipWithError("the scene did not start");
  b.Plain();
  std::set<int> free;
  for (int r = 0; r < 8; r += 2)
    for (int c = 0; c < 4; ++c) free.insert(c + r * 8);
  for (int r = 1; r < 8; r += 2) free.insert(4 + r / 2 + r * 8);
  b.FillAllBut(free);
  b.Deal(b.TemplateWithCells(5, true), 0);
  b.Deal(b.TemplateWithCells(5, false), 1);
  // A 5-cell corner: any 5-cell template that is neither a row nor a column.
  int corner = 0;
  for (size_t i = 0; i < b.gc->BlockAllPrefabs.size(); ++i) {
    Block* t = b.gc->BlockAllPrefabs[i];
    if (t->BlocksContain && t->BlocksContain->ChildCount() == 5 && int(i) != b.TemplateWithCells(5, true) &&
        int(i) != b.TemplateWithCells(5, false))
      corner = int(i);
  }
  b.Deal(corner, 2);
  bool over = false;
  for (auto _ : state) {
    over = b.gc->CheckGameOver();
    benchmark::DoNotOptimize(over);
  }
  if (!over) state.SkipWithError("a piece fits: the board is not the intended one");
  state.counters["free_cells"] = double(free.size());
}
BENCHMARK(BM_CheckGameOverThreeFiveCellPieces)->Unit(benchmark::kMicrosecond);

// --- clearing ---------------------------------------------------------------------------------

// A 3 x 3 piece completing three rows and three columns: the frame that runs the clear (bonus,
// texts, picture, the wave's 39 fades), and the heaviest frame of the 1.5 s that follow, when
// every cell has burst into flying fragments.
static void BM_SixLineClearFrame(benchmark::State& state) {
  Board& b = Shared();
  if (!b.Ok()) return state.SkipWithError("the scene did not start");
  int square3 = -1;
  for (size_t i = 0; i < b.gc->BlockAllPrefabs.size(); ++i)
    if (b.gc->BlockAllPrefabs[i]->BlocksContain && b.gc->BlockAllPrefabs[i]->BlocksContain->ChildCount() == 9)
      square3 = int(i);
  if (square3 < 0) return state.SkipWithError("no 3 x 3 piece");
  const std::set<int> corner{0, 1, 2, 8, 9, 10, 16, 17, 18};
  // Per run: the slowest frame after the clear; its median over runs keeps a stray preemption
  // of this busy machine out of the figure.
  std::vector<double> worstAfter;
  std::vector<int> worstFrame;
  for (auto _ : state) {
    b.Plain();
    for (int i = 0; i < 64; ++i)
      if (!corner.count(i) && (i % 8 < 3 || i / 8 < 3)) b.Fill(i);
    Block* piece = b.Deal(square3, 0);
    b.Deal(0, 1);  // keeps the post-drop step from dealing a new set
    b.h->PointerDown(b.Slot(0));
    b.h->Frames(2);
    b.h->PointerMove(b.FingerFor(piece, 0));
    b.h->Frames(30);
    b.h->PointerUp(b.FingerFor(piece, 0));
    b.h->Frames(1);
    const int placed = GameController::Score();
    // Up to the frame before the clear.
    while (GameController::Score() == placed && b.gc->IsLock) {
      auto t0 = std::chrono::steady_clock::now();
      b.h->Frames(1);
      auto t1 = std::chrono::steady_clock::now();
      if (GameController::Score() != placed) {
        state.SetIterationTime(Seconds(t0, t1));
        break;
      }
    }
    double worst = 0;
    int at = 0;
    for (int f = 0; f < 90; ++f) {
      auto t0 = std::chrono::steady_clock::now();
      b.h->Frames(1);
      double t = Seconds(t0, std::chrono::steady_clock::now());
      if (t > worst) worst = t, at = f + 1;
    }
    worstAfter.push_back(worst);
    worstFrame.push_back(at);
  }
  auto median = [](auto v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : double(v[v.size() / 2]);
  };
  state.counters["slowest_following_frame_us_median"] = median(worstAfter) * 1e6;
  state.counters["slowest_following_frame_at_median"] = median(worstFrame);
  state.counters["score"] = GameController::Score();
}
BENCHMARK(BM_SixLineClearFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

BENCHMARK_MAIN();
