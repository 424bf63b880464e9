// The costliest screen frame: the high-score popup with its fireworks bursting and the
// confetti falling, on the real scene (headless, no drawing). Goal: under 1 ms of engine work
// per frame. Recorded on the 15-core build machine under load, RelWithDebInfo: 4.7 us a
// frame with about 110 particles alive. And the game scene's build from content/, which the
// start-up's scene step spends.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/GameContent.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"
#include "ui/PopupHighscore.h"
#include "ui/UIController.h"

namespace {

// A game ended with a new best on a board where one single cell was the last move.
std::unique_ptr<engine::Harness> HighScoreScene() {
  engine::Log::SetEcho(false);
  GameController::isFisrtOpenApp = true;
  engine::Harness::Options o;
  o.seed = 3;
  auto h = std::make_unique<engine::Harness>(o);
  auto* gc = GameController::Instance;
  for (int i = 0; i < 6 * 60 + 30 && gc && !gc->IsPlaying; ++i) h->Frames(1);
  GameController::isTutorial = false;
  GameController::SetNumberTutorial(1);
  engine::Settings::SetInt("best_score", 10);
  gc->ReplayGame();
  h->Frames(1);
  for (int i = 0; i < 64; ++i) {
    if ((i / 8 + i % 8) % 4 == 0) continue;
    BackgroundItem* bg = gc->BoardItems[size_t(i)];
    engine::Node* n = PoolingBlock::Pool->Spawn(gc->ItemBlockPrefab, bg->GetNode()->Position(), bg->GetNode());
    auto* item = n->GetComponent<BlockItem>();
    item->SetDefaulSprite(gc->BlockItemSprites[0], 0);
    bg->ApplyBlock(item);
  }
  GameController::SetScore(200);
  gc->ShowGameover();
  h->Seconds(3.5 + 1.2);  // the popup is up, the confetti falls and the bursts have begun
  return h;
}

void BM_HighScorePopupFrame(benchmark::State& state) {
  auto h = HighScoreScene();
  auto* popup = UIController::Instance ? UIController::Instance->Highscore : nullptr;
  if (!popup || !popup->IsVisible()) {
    state.SkipWithError("the high-score popup did not open");
    return;
  }
  size_t particles = 0;
  for (auto _ : state) {
    h->Frames(1);
    particles = popup->fxPapers->Particles().size() + popup->fxFirework->Particles().size();
  }
  state.counters["particles"] = double(particles);
}
// About four seconds of the popup: the confetti's whole fall and two firework bursts.
BENCHMARK(BM_HighScorePopupFrame)->Iterations(240)->Unit(benchmark::kMicrosecond);

// Building the whole game scene from content/: reading, parsing and checking the content
// files, every screen's nodes and the wiring (what the start-up's scene step spends, less the
// first frame).
void BM_GameSceneBuild(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Harness h(engine::Harness::Options{});
  for (auto _ : state) {
    GameContent::ForgetParsed();
    engine::Scene::LoadNow("GameScene");
    benchmark::DoNotOptimize(GameController::Instance);
  }
}
BENCHMARK(BM_GameSceneBuild)->Unit(benchmark::kMillisecond);

// The same scene built again, as going home from a game does: the files are read and found
// unchanged, so nothing is parsed again.
void BM_GameSceneRebuild(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Harness h(engine::Harness::Options{});
  for (auto _ : state) {
    engine::Scene::LoadNow("GameScene");
    benchmark::DoNotOptimize(GameController::Instance);
  }
}
BENCHMARK(BM_GameSceneRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
