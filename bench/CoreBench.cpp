// Engine update cost per frame: 500 nodes, each tweened, driven by a routine and with a
// per-frame component; rendering off (batch building is measured with the renderer).
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "../tests/engine/EngineFixture.h"

using namespace engine;

namespace {

struct Spinner : Component {
  float speed = 90;
  // Steps by a fixed sixtieth of a second, not a measured time: 90 * 1/60 adds 1.5 per frame,
  // matching the 1.0 / 60.0 passed to Engine::Frame below.
  void OnFrame() override { GetNode()->localEuler.z += speed * (1.0f / 60.0f); }
};

// Loops without an end of its own. The tween lasts 0.2 s and the next wait 0.25 s, so one scaling
// is over before the following pass reads the scale: from 1 it heads for 1.2, from 1.2 back to 1.
Routine Pulse(Node* n) {
  for (;;) {
    co_await *Yielder::Get(0.25f);
    tween::Scale(n, n->localScale.x > 1 ? 1.0f : 1.2f, 0.2f).SetEase(Ease::OutBack);
  }
}

void BuildAnimated(Scene& s, int count) {
  Node* root = s.CreateNode("Field");
  for (int i = 0; i < count; ++i) {
    Node* n = root->CreateChild("Cell");
    // 25 columns, 0.82 apart: cell 27 falls in column 2, row 1, at (1.64, 0.82). This must come
    // before MoveLocal below, whose target is derived from it.
    n->localPosition = {static_cast<float>(i % 25) * 0.82f, static_cast<float>(i / 25) * 0.82f, 0};
    n->AddComponent<SpriteRenderer>();
    n->AddComponent<Spinner>();
    n->StartRoutine(Pulse(n));
    tween::MoveLocal(n, n->localPosition + Vec3{0, 0.5f, 0}, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1);
    tween::Fade(n->GetComponent<SpriteRenderer>(), 0.3f, 1.3f).SetLoops(-1);
  }
}

void BM_EngineFrame500Animated(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  NullPlatform platform;
  EngineConfig cfg;
  cfg.seed = 1;
  cfg.render = false;
  Engine::Init(platform, cfg);
  Scene::Register("BenchAnimated", [count](Scene& s) { BuildAnimated(s, count); });
  Scene::LoadNow("BenchAnimated");
  // Thirty frames make half a second, longer than Pulse's first 0.25 s wait, so scale tweens have
  // joined the load before timing starts.
  for (int i = 0; i < 30; ++i) Engine::Frame(1.0 / 60.0);  // past the first starts
  for (auto _ : state) Engine::Frame(1.0 / 60.0);
  state.counters["tweens"] = static_cast<double>(TweenManager::Count());
  state.counters["routines"] = static_cast<double>(Scene::Current()->RoutineCount());
  Engine::Shutdown();
}
BENCHMARK(BM_EngineFrame500Animated)->Arg(500)->Unit(benchmark::kMicrosecond);

// Hide and show a 500-node subtree: routines stop on hide, hooks run on both.
void BM_HideShowSubtree(benchmark::State& state) {
  NullPlatform platform;
  EngineConfig cfg;
  cfg.render = false;
  cfg.seed = 1;
  Engine::Init(platform, cfg);
  Scene::Register("BenchToggle", [](Scene& s) { BuildAnimated(s, 500); });
  Scene::LoadNow("BenchToggle");
  Node* field = Scene::Current()->Find("Field");
  // One iteration is a hide and a show together; no Engine::Frame runs between them, so per-frame
  // updates stay out of the figure.
  for (auto _ : state) {
    field->SetActive(false);
    field->SetActive(true);
  }
  Engine::Shutdown();
}
BENCHMARK(BM_HideShowSubtree)->Unit(benchmark::kMicrosecond);

// A scene reload with 500 animated nodes: teardown (hooks, routines, tweens) and rebuild.
void BM_SceneReload500(benchmark::State& state) {
  NullPlatform platform;
  EngineConfig cfg;
  cfg.render = false;
  cfg.seed = 1;
  Engine::Init(platform, cfg);
  Scene::Register("BenchReload", [](Scene& s) { BuildAnimated(s, 500); });
  Scene::LoadNow("BenchReload");
  // The load above is untimed, so even the first timed one has a full scene to tear down. The new
  // scene's first frame counts too.
  for (auto _ : state) {
    Scene::LoadNow("BenchReload");
    Engine::Frame(1.0 / 60.0);
  }
  Engine::Shutdown();
}
BENCHMARK(BM_SceneReload500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
