// Engine cost per frame with 500 animated sprites: the frame's update (tweens, routines,
// components) plus building the sorted vertex batches, without the GPU.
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

}  // namespace

BENCHMARK_MAIN();
