// Render cost: 500 animated sprites (update plus building the sorted vertex batches,
// without the GPU), and the game's own board drawn for real on a tall phone's screen.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// 500 sprites in 50 groups: each sprite spins and pulses, each group drifts and fades,
// so world transforms, opacity chains and sorting all change every frame.
void BuildSwarm(Scene& s, int count) {
  s.CreateNode("Camera")->AddComponent<Camera>();
  const char* names[] = {"demo_tile", "demo_gem", "demo_star"};
  for (int g = 0; g < count / 10; ++g) {
    Node* group = s.CreateNode("Group" + std::to_string(g));
    group->localPosition = {float(g % 5) - 2.f, float(g / 5) - 5.f, 0};
    tween::Float(0, 6.2831853f, 3.f + float(g % 7) * 0.1f,
                 [group, g](float a) {
                   group->localPosition.x = float(g % 5) - 2.f + 0.3f * std::sin(a);
                   group->opacity = 0.75f + 0.25f * std::cos(a);
                 },
                 group)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    for (int i = 0; i < 10; ++i) {
      Node* n = group->CreateChild("S");
      n->localPosition = {float(i) * 0.1f, float(i % 3) * 0.2f, 0};
      auto* sr = n->AddComponent<SpriteRenderer>();
      sr->SetSprite(names[(g + i) % 3]);
      sr->sortingOrder = i % 4;
      sr->greyscale = float(i % 2);
      tween::Rotate(n, {0, 0, 360}, 1.f + float(i) * 0.1f).SetEase(Ease::Linear).SetLoops(-1);
      tween::Scale(n, 1.3f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1);
    }
  }
}

void BM_FrameWith500AnimatedSprites(benchmark::State& state) {
  const int count = int(state.range(0));
  Scene::Register("RenderBench", [count](Scene& s) { BuildSwarm(s, count); });
  Harness::Options o;
  o.scene = "RenderBench";
  const bool atlas = Atlas::IsLoaded() || Atlas::Load(BP_ASSETS_DIR);
  Harness h(o);
  if (!h.Ok() || !atlas) {
    state.SkipWithError("the harness or the atlas did not start");
    return;
  }
  Renderer renderer;
  h.Frames(2);
  for (auto _ : state) {
    h.Frames(1);
    renderer.BuildBatches(*Scene::Current());
    benchmark::DoNotOptimize(renderer.Vertices().data());
  }
  state.counters["quads"] = renderer.QuadCount();
  state.counters["drawCalls"] = renderer.DrawCalls();
}
BENCHMARK(BM_FrameWith500AnimatedSprites)->Arg(500)->Unit(benchmark::kMillisecond);

// The batch build alone, for the same scene.
void BM_BuildBatchesOnly(benchmark::State& state) {
  Scene::Register("RenderBenchStill", [](Scene& s) { BuildSwarm(s, 500); });
  Harness::Options o;
  o.scene = "RenderBenchStill";
  const bool atlas = Atlas::IsLoaded() || Atlas::Load(BP_ASSETS_DIR);
  Harness h(o);
  if (!h.Ok() || !atlas) {
    state.SkipWithError("the harness or the atlas did not start");
    return;
  }
  Renderer renderer;
  h.Frames(2);
  for (auto _ : state) {
    renderer.BuildBatches(*Scene::Current());
    benchmark::DoNotOptimize(renderer.Vertices().data());
  }
}
BENCHMARK(BM_BuildBatchesOnly)->Unit(benchmark::kMicrosecond);

// The game's board scene drawn through GL at 1080x2400 (software GL on a server: what it
// measures is mostly the fragment work, backdrop, panel, wells and cells), and its batch
// build alone.
void BM_GameSceneFrameDrawn(benchmark::State& state) {
  Harness::Options o;
  o.scene = "GameScene";
  o.width = 1080;
  o.height = 2400;
  o.render = true;
  o.drawEveryFrame = true;
  Harness h(o);
  if (!h.Ok() || !h.Rendering()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  h.Frames(30);
  glFinish();  // the warm-up frames are queued: not part of the first timed one
  for (auto _ : state) {
    h.Frames(1);
    glFinish();
  }
}
BENCHMARK(BM_GameSceneFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_GameSceneBuildBatches(benchmark::State& state) {
  Harness::Options o;
  o.scene = "GameScene";
  o.width = 1080;
  o.height = 2400;
  Harness h(o);
  if (!h.Ok()) {
    state.SkipWithError("the harness did not start");
    return;
  }
  h.Frames(30);
  Renderer renderer;
  for (auto _ : state) {
    renderer.BuildBatches(*Scene::Current());
    benchmark::DoNotOptimize(renderer.Vertices().data());
  }
  state.counters["quads"] = renderer.QuadCount();
  state.counters["drawCalls"] = renderer.DrawCalls();
}
BENCHMARK(BM_GameSceneBuildBatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
