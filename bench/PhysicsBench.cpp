// Physics cost of the board: the snapping preview's point queries (one per cell) and the
// line probes' ray casts, against the 64-cell board layer; and a trigger step with flying
// break-effect pieces over the board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

constexpr int kCellLayer = 8;
constexpr float kPitch = 0.82f;

Vec2 CellCentre(int r, int c) { return {(c - 3.5f) * kPitch, (3.5f - r) * kPitch}; }

// The board (64 cells, 0.78 boxes on a 0.82 pitch), the spawn slots on their own layer,
// the play-zone frame, and `flying` effect pieces with bodies.
std::unique_ptr<Harness> BootBoard(int flying) {
  Scene::Register("PhysicsBench", [flying](Scene& s) {
    s.CreateNode("Camera")->AddComponent<Camera>();
    Node* board = s.CreateNode("Board");
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        Node* cell = board->CreateChild("Cell" + std::to_string(c + r * 8));
        cell->layer = kCellLayer;
        cell->localPosition = CellCentre(r, c);
        cell->AddComponent<Collider2D>()->size = {0.78f, 0.78f};
      }
    for (int i = 0; i < 3; ++i) {
      Node* slot = s.CreateNode("Slot" + std::to_string(i));
      slot->layer = kCellLayer + 1;
      slot->localPosition = {(i - 1) * 2.4f, -5, 0};
      slot->AddComponent<Collider2D>()->size = {2.2f, 2.2f};
    }
    struct Bar { Vec2 at, size; } bars[] = {{{0, -9}, {14, 2}}, {{0, 9}, {14, 2}}, {{-6, 0}, {2, 20}}, {{6, 0}, {2, 20}}};
    for (const Bar& b : bars) {
      Node* n = s.CreateNode("Zone");
      n->tag = "ZoneGame";
      n->layer = kCellLayer + 2;
      n->localPosition = b.at;
      auto* col = n->AddComponent<Collider2D>();
      col->size = b.size;
      col->isTrigger = true;
    }
    for (int i = 0; i < flying; ++i) {
      Node* n = s.CreateNode("Fx");
      n->localPosition = CellCentre(i / 8 % 8, i % 8);
      n->layer = kCellLayer + 3;
      n->AddComponent<Rigidbody2D>()->gravityScale = 0;
      n->AddComponent<Collider2D>()->size = {0.5f, 0.5f};
    }
  });
  Harness::Options o;
  o.scene = "PhysicsBench";
  return std::make_unique<Harness>(o);
}

// One preview update's worth of work on a full board: 64 point queries and 16 line probes.
void BM_BoardQueries(benchmark::State& state) {
  auto h = BootBoard(0);
  const std::uint32_t mask = 1u << kCellLayer;
  for (auto _ : state) {
    int found = 0;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) found += Physics2D::Raycast(CellCentre(r, c), {0, 0}, 10, mask) ? 1 : 0;
    for (int i = 0; i < 8; ++i) {
      found += static_cast<int>(Physics2D::RaycastAll(CellCentre(i, 0) - Vec2{5, 0}, {1, 0}, 20, mask).size());
      found += static_cast<int>(Physics2D::RaycastAll(CellCentre(0, i) + Vec2{0, 5}, {0, -1}, 20, mask).size());
    }
    if (found != 64 + 128) state.SkipWithError("wrong hit count");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_BoardQueries)->Unit(benchmark::kMicrosecond);

// A physics step (integration + trigger contacts) with N flying pieces among ~70 colliders.
void BM_StepWithFlyingPieces(benchmark::State& state) {
  auto h = BootBoard(static_cast<int>(state.range(0)));
  for (auto _ : state) Physics2D::Step(0);  // no motion: the contact pass alone
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepWithFlyingPieces)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
