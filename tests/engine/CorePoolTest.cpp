// Object pools: a taken copy is shown with its reset state, given back copies are reused,
// and destroyed copies leave the pool.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "EngineFixture.h"

using namespace engine;

namespace {

// Resets its own state on activation, as pooled classes do.
struct Cell : Component {
  // The three fields show different lifetimes: hits is cleared on every activation, colour is set
  // only by the template, and creates counts up for as long as the object lives.
  int hits = 0;
  int colour = -1;
  int creates = 0;
  void OnCreate() override { ++creates; }
  void OnEnable() override { hits = 0; }
};

struct CorePool : EngineFixture {
  Node* home = nullptr;
  Node* board = nullptr;
  Prefab cellPrefab{"Cell", [](Node& root) {
                      root.localScale = {0.5f, 0.5f, 1};
                      root.AddComponent<Cell>()->colour = 3;
                      root.CreateChild("Sprite");
                    }};
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
    home = Scene::Current()->CreateNode("PoolHome");
    board = Scene::Current()->CreateNode("Board");
    // The board sits off the origin so that world and local positions differ: a copy at world {11,
    // 2, 0} has local {1, 2, 0}.
    board->localPosition = {10, 0, 0};
  }
};

TEST_F(CorePool, TakenAgainCopyIsReusedWithResetState) {
  Pool pool(home);
  Node* a = pool.Spawn(&cellPrefab, Vec3{11, 2, 0}, board);
  ASSERT_NE(a, nullptr);
  Cell* cell = a->GetComponent<Cell>();
  EXPECT_EQ(cell->colour, 3);  // template fields were set before OnCreate
  EXPECT_EQ(cell->creates, 1);
  EXPECT_EQ(a->Parent(), board);
  EXPECT_EQ(a->Position(), (Vec3{11, 2, 0}));
  EXPECT_TRUE(a->ActiveInHierarchy());

  // Everything a used copy may carry over is dirtied here: a field, the scale and a running tween.
  cell->hits = 5;
  a->localScale = {2, 2, 2};
  tween::Move(a, {0, 0, 0}, 1.0f);
  EXPECT_TRUE(pool.Despawn(a));
  // Despawn has done all its work when it returns; no frame runs between the call and these
  // checks.
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), home);
  EXPECT_FALSE(tween::IsPlaying(a));
  EXPECT_EQ(pool.FreeCount(), 1u);

  Node* b = pool.Spawn(&cellPrefab, board);
  EXPECT_EQ(b, a);
  EXPECT_EQ(cell->hits, 0);                      // OnEnable reset it
  EXPECT_EQ(cell->creates, 1);                   // created once only
  EXPECT_EQ(b->localScale, (Vec3{0.5f, 0.5f, 1}));  // the template's own transform
  EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST_F(CorePool, ForeignAndRepeatedGiveBacksAreIgnored) {
  Pool pool(home);
  Node* a = pool.Spawn(&cellPrefab);
  EXPECT_FALSE(pool.Despawn(board));
  EXPECT_TRUE(pool.Despawn(a));
  // If a second give-back were accepted, the same node could be free twice and two later spawns
  // would share it.
  EXPECT_FALSE(pool.Despawn(a));
  EXPECT_EQ(pool.FreeCount(), 1u);
  EXPECT_EQ(pool.Spawn(nullptr), nullptr);
}

TEST_F(CorePool, DestroyedCopyLeavesThePool) {
  Pool pool(home);
  Node* a = pool.Spawn(&cellPrefab, board);
  Node* b = pool.Spawn(&cellPrefab, board);
  EXPECT_EQ(pool.Spawned(), (std::vector<Node*>{a, b}));
  a->Destroy();
  // The copy leaves the pool's books at once, although the node itself is deleted only at the end
  // of the frame.
  EXPECT_FALSE(pool.IsSpawned(a));
  Frames(1);
  board->Destroy();  // takes b along
  Frames(1);
  EXPECT_TRUE(pool.Spawned().empty());
  // Both earlier copies were destroyed, so none is free and a new one is built. The final count of
  // 1 shows that the dead ones did not come back.
  Node* c = pool.Spawn(&cellPrefab);
  EXPECT_NE(c, nullptr);
  pool.DespawnAll();
  EXPECT_EQ(pool.FreeCount(), 1u);
}

TEST_F(CorePool, PoolGoneBeforeItsCopiesIsSafe) {
  Node* a;
  {
    // The inner scope ends the pool while its copy still hangs under the board, so destroying the
    // copy afterwards must not reach back into the pool.
    Pool pool(home);
    a = pool.Spawn(&cellPrefab, board);
  }
  a->Destroy();
  Frames(1);
  EXPECT_EQ(Scene::Current()->Find("Cell"), nullptr);
}

}  // namespace
