// The colour-blind look's cost: a game board with 48 placed cells and three pieces drawn at
// 1080x2400, with the cells' symbols off (Arg 0) and on (Arg 1), both in one run. With the
// shape page (the default) a symbol costs only its first frame; without it (second argument
// 0) every cell runs the shader's symbol layer every frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "board/Accessibility.h"
#include "board/BackgroundItem.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Renderer.h"
#include "ui/PopupDailyGift.h"

using namespace engine;

namespace {

void BM_BoardFrameSymbols(benchmark::State& state) {
  PopupDailyGift::offerOnHome = false;  // straight into the game the home screen starts
  Harness::Options o;
  o.width = 1080;
  o.height = 2400;
  o.render = true;
  o.drawEveryFrame = true;
  o.settings.emplace("Tutorial", 1);
  o.settings.emplace(Accessibility::KEY_COLOUR_BLIND, int(state.range(0)));
  Harness h(o);
  if (!h.Ok() || !h.Rendering()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  Engine::GetRenderer()->SetShapeCache(state.range(1) != 0);
  h.Seconds(6.5);  // the home screen starts a game by itself
  GameController* gc = GameController::Instance;
  if (!gc || !gc->IsPlaying) {
    state.SkipWithError("no game started");
    return;
  }
  // Placed cells in every colour, as a game in its middle has them.
  for (int i = 0; i < 48; ++i) {
    BackgroundItem* bg = gc->BoardItems[size_t(i + (i / 6) * 2) % 64];
    if (bg->HasItem) continue;
    Node* node = PoolingBlock::Pool->Spawn(gc->ItemBlockPrefab, bg->GetNode()->Position(), bg->GetNode());
    auto* item = node->GetComponent<BlockItem>();
    item->SetDefaulSprite(gc->BlockItemSprites[size_t(i % 7)], i % 7);
    bg->ApplyBlock(item);
  }
  h.Frames(30);
  glFinish();
  for (auto _ : state) {
    h.Frames(1);
    glFinish();
  }
  state.counters["quads"] = Engine::GetRenderer()->QuadCount();
}
BENCHMARK(BM_BoardFrameSymbols)
    ->ArgNames({"symbols", "shapePage"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
