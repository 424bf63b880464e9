// Scene graph and component lifecycle: hook order, activity propagation, destruction at
// the end of the frame, reloads and kept nodes, transforms under reparenting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "EngineFixture.h"

using namespace engine;

namespace {

// One list is shared by all recorders and helper components, so its order shows how hooks of
// different nodes interleave. Tests clear it just before the step they check.
std::vector<std::string> g_events;

// Records every hook it receives as "name:Hook".
class Recorder : public Component {
 public:
  // The id is passed through AddComponent into the constructor because OnCreate can run before
  // AddComponent returns, too early for a field set by the caller.
  explicit Recorder(std::string n) : id(std::move(n)) {}
  std::string id;
  void OnCreate() override { g_events.push_back(id + ":Create"); }
  void OnEnable() override { g_events.push_back(id + ":Enable"); }
  void OnStart() override { g_events.push_back(id + ":Start"); }
  void OnFrame() override { if (logFrames) g_events.push_back(id + ":Frame"); }
  void OnLateFrame() override { if (logFrames) g_events.push_back(id + ":Late"); }
  void OnDisable() override { g_events.push_back(id + ":Disable"); }
  void OnDestroy() override { g_events.push_back(id + ":Destroy"); }
  void OnAppPause(bool p) override { g_events.push_back(id + (p ? ":Pause" : ":Resume")); }
  // Frame hooks are recorded only on request, so that other tests can compare exact lists without
  // counting frames.
  bool logFrames = false;
};

struct CoreScene : EngineFixture {
  void SetUp() override {
    g_events.clear();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
  }
  // Asks for the current scene on each call, so it stays right after a reload. It must not be used
  // after UnloadAll, when there is no current scene.
  static Scene& S() { return *Scene::Current(); }
};

TEST_F(CoreScene, HooksRunInOrderAndFrameHooksOnlyAfterStart) {
  Node* n = S().CreateNode("A");
  auto* r = n->AddComponent<Recorder>("a");
  // Create and Enable have already run inside AddComponent, but the frame hooks wait for the next
  // frame, so setting the flag here is early enough.
  r->logFrames = true;
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Create", "a:Enable"}));
  Frames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Create", "a:Enable", "a:Start", "a:Frame", "a:Late",
                                                "a:Frame", "a:Late"}));
}

// A component added by another's OnFrame gets OnStart and OnFrame only from the next frame.
TEST_F(CoreScene, ComponentAddedDuringFrameStartsNextFrame) {
  struct Adder : Component {
    bool done = false;
    void OnFrame() override {
      if (done) return;
      done = true;
      g_events.push_back("added");
      // Create and Enable run within this call, in the middle of the frame. Had the new component
      // also joined the running frame, the list below would hold its Frame and Late entries twice.
      GetNode()->AddComponent<Recorder>("late")->logFrames = true;
    }
  };
  S().CreateNode("A")->AddComponent<Adder>();
  Frames(1);  // Adder starts and runs
  Frames(1);  // added component exists now
  EXPECT_EQ(g_events, (std::vector<std::string>{"added", "late:Create", "late:Enable", "late:Start", "late:Frame",
                                                "late:Late"}));
}

TEST_F(CoreScene, ActivityPropagatesOnlyToComponentsWhoseActivityChanges) {
  Node* top = S().CreateNode("Top");
  Node* mid = top->CreateChild("Mid");
  Node* hidden = mid->CreateChild("Hidden");
  hidden->SetActive(false);
  top->AddComponent<Recorder>("top");
  mid->AddComponent<Recorder>("mid");
  hidden->AddComponent<Recorder>("hidden");  // on a hidden node: no hooks yet
  g_events.clear();

  top->SetActive(false);
  // Parents come before children. The hidden node was already inactive, so its component gets no
  // Disable.
  EXPECT_EQ(g_events, (std::vector<std::string>{"top:Disable", "mid:Disable"}));
  g_events.clear();
  hidden->SetActive(true);  // parent still hidden: nothing changes
  EXPECT_TRUE(g_events.empty());
  EXPECT_FALSE(hidden->ActiveInHierarchy());
  top->SetActive(true);
  // The hidden component was added while its node was off, so its Create was put off until now,
  // just ahead of its first Enable.
  EXPECT_EQ(g_events, (std::vector<std::string>{"top:Enable", "mid:Enable", "hidden:Create", "hidden:Enable"}));

  // Disabling a component alone calls its own hooks, and the node stays shown.
  g_events.clear();
  auto* r = mid->GetComponent<Recorder>();
  r->SetEnabled(false);
  r->SetEnabled(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"mid:Disable", "mid:Enable"}));
  EXPECT_TRUE(mid->ActiveSelf());
}

TEST_F(CoreScene, DestroyHidesAtOnceAndDeletesAtEndOfFrame) {
  Node* n = S().CreateNode("Doomed");
  Node* child = n->CreateChild("Child");
  n->AddComponent<Recorder>("n");
  child->AddComponent<Recorder>("c");
  float value = 0;
  // One tween belongs to a component of the child and the other to the node itself, so both kinds
  // of owner are covered when the parent is destroyed.
  tween::Float(0, 1, 1.0f, [&](float v) { value = v; }, child->GetComponent<Recorder>());
  tween::Move(n, {5, 0, 0}, 1.0f);
  Frames(1);
  g_events.clear();

  n->Destroy();
  // Destroy switches the whole subtree off before it returns, parent first; the Destroy hooks come
  // only with the end of the next frame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"n:Disable", "c:Disable"}));
  EXPECT_FALSE(n->ActiveSelf());
  EXPECT_EQ(S().Find("Doomed"), n);  // still there until the frame ends
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"n:Disable", "c:Disable", "n:Destroy", "c:Destroy"}));
  EXPECT_EQ(S().Find("Doomed"), nullptr);
  EXPECT_EQ(TweenManager::Count(), 0u);  // tweens on the node and its components died with it
  // If the component's tween were still running, its callback would go on changing value during
  // these frames.
  float frozen = value;
  Frames(3);
  EXPECT_EQ(value, frozen);
}

TEST_F(CoreScene, OnDestroyRunsOnlyForCreatedComponents) {
  Node* n = S().CreateNode("N");
  // The node is off before the component is added, so Create never runs, and neither Disable nor
  // Destroy may follow.
  n->SetActive(false);
  n->AddComponent<Recorder>("never");
  n->Destroy();
  Frames(1);
  EXPECT_TRUE(g_events.empty());
}

// Class-wide state survives a reload; scene objects are made anew; kept nodes stay.
TEST_F(CoreScene, ReloadMakesObjectsAnewAndKeepsKeptNodes) {
  // A static can be used in the builder without a capture, so the registered function holds no
  // reference to a local of this test. The reset below lets the test run more than once in a
  // process.
  static int builds = 0;
  builds = 0;
  Scene::Register("Game", [](Scene& s) {
    ++builds;
    s.CreateNode("Board")->AddComponent<Recorder>("board" + std::to_string(builds));
    // The kept node is already in the new scene when the builder runs, so the second build finds
    // it here. Without the check every reload would add another Keeper.
    if (!s.Find("Keeper")) {
      Node* k = s.CreateNode("Keeper");
      k->AddComponent<Recorder>("keeper");
      Scene::KeepOnLoad(k);
    }
  });
  Scene::LoadNow("Game");
  Frames(1);
  Node* keeper = S().Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  int ticks = 0;
  // The lambda is a temporary that is gone after this statement, while the routine lives on, so
  // the counter is passed as a parameter and not captured.
  keeper->StartRoutine([](int* t) -> Routine {
    for (;;) {
      ++*t;
      co_await WaitNextFrame{};
    }
  }(&ticks));
  g_events.clear();

  Scene::LoadNow("Game");
  EXPECT_EQ(builds, 2);
  // The old board is fully gone before the new one is created, and the keeper hears nothing of the
  // reload. There is no Start yet because no frame has run.
  EXPECT_EQ(g_events, (std::vector<std::string>{"board1:Disable", "board1:Destroy", "board2:Create", "board2:Enable"}));
  EXPECT_EQ(S().Find("Keeper"), keeper);
  EXPECT_EQ(keeper->GetScene(), Scene::Current());
  int before = ticks;
  Frames(3);
  EXPECT_EQ(ticks, before + 3);  // the kept node's routine moved over with it
  // The two top-level nodes are the new Board and the one Keeper.
  EXPECT_EQ(S().TopLevel().size(), 2u);

  g_events.clear();
  Scene::UnloadAll();  // quitting takes kept nodes too
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "keeper:Destroy"), g_events.end());
  EXPECT_EQ(Scene::Current(), nullptr);
}

// The last look at a whole scene: every leaving component hears of the unload before the
// first node goes, so a late node can still read an early one (a game saving its board).
TEST_F(CoreScene, SceneUnloadComesToEveryLeavingComponentBeforeAnyNodeGoes) {
  struct Saver : Component {
    // The board was created first and is destroyed first, so by the time of the saver's OnDestroy
    // it would already be gone.
    void OnSceneUnload() override {
      Node* board = Scene::Current()->Find("Board");
      g_events.push_back(std::string("saver:Unload sees ") + (board && board->GetComponent<Recorder>() ? "board" : "nothing"));
    }
    void OnDestroy() override { g_events.push_back("saver:Destroy"); }
  };
  Scene::Register("Whole", [](Scene& s) {
    s.CreateNode("Board")->AddComponent<Recorder>("board");
    Node* hidden = s.CreateNode("Hidden");
    hidden->AddComponent<Saver>();  // never created: hears nothing
    // Hiding after adding still prevents creation, because hooks wait until the builder has
    // finished. That is why the list below has only one unload entry.
    hidden->SetActive(false);
    s.CreateNode("Saver")->AddComponent<Saver>();
  });
  Scene::LoadNow("Whole");
  Frames(1);
  g_events.clear();
  Scene::UnloadAll();
  EXPECT_EQ(g_events, (std::vector<std::string>{"saver:Unload sees board", "board:Disable", "board:Destroy",
                                                "saver:Destroy"}));
}

TEST_F(CoreScene, LoadDuringFrameWaitsForFrameEnd) {
  struct Loader : Component {
    void OnFrame() override {
      // Load only asks for the change, unlike LoadNow, so the node running this hook must still be
      // found on the next line.
      Scene::Load("Empty");
      g_events.push_back(Scene::Current()->Find("Loader") ? "still here" : "gone");
    }
  };
  S().CreateNode("Loader")->AddComponent<Loader>();
  // A Loader that survived the first frame would add a second entry in the next, so the single
  // entry shows that the scene changed in between.
  Frames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"still here"}));
  EXPECT_EQ(S().Find("Loader"), nullptr);
}

TEST_F(CoreScene, BuilderFieldsAreSetBeforeCreateHooks) {
  struct Needy : Component {
    int size = 0;
    void OnCreate() override { g_events.push_back("size " + std::to_string(size)); }
  };
  // The size is set after AddComponent returns. Outside a builder OnCreate would already have run
  // by then and seen 0; inside one it waits for the builder to end and sees 8.
  Scene::Register("Built", [](Scene& s) { s.CreateNode("N")->AddComponent<Needy>()->size = 8; });
  Scene::LoadNow("Built");
  EXPECT_EQ(g_events, (std::vector<std::string>{"size 8"}));
}

TEST_F(CoreScene, FailingHookIsLoggedAndFrameGoesOn) {
  struct Thrower : Component {
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  // The failing component is created first, so the recorder's frame hook shows that the exception
  // did not cut the frame short.
  S().CreateNode("T")->AddComponent<Thrower>();
  S().CreateNode("R")->AddComponent<Recorder>("r")->logFrames = true;
  int errors = Log::CountErrors();
  Frames(1);
  EXPECT_GT(Log::CountErrors(), errors);
  EXPECT_TRUE(Log::Contains("boom"));
  // A search is enough, since the list also holds the recorder's other hooks.
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "r:Frame"), g_events.end());
}

TEST_F(CoreScene, PauseReachesActiveComponents) {
  S().CreateNode("A")->AddComponent<Recorder>("a");
  Node* h = S().CreateNode("H");
  h->AddComponent<Recorder>("h");
  h->SetActive(false);
  g_events.clear();
  Engine::Pause(true);
  Engine::Pause(false);
  // The hidden node's component is left out of both calls, even though it was created and enabled
  // earlier.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Pause", "a:Resume"}));
}

TEST_F(CoreScene, SetParentKeepsWorldTransform) {
  Node* a = S().CreateNode("A");
  a->localPosition = {2, 1, 0};
  a->localEuler = {0, 0, 90};
  a->localScale = {2, 2, 1};
  Node* b = S().CreateNode("B");
  b->localPosition = {3, 4, 0};
  // To stay at world (3, 4), B needs a new local position: the offset from A is (1, 3), turned
  // back by 90 degrees it is (3, -1), and divided by the scale 2 it is (1.5, -0.5). Its local turn
  // becomes -90 degrees and its local scale 0.5.
  b->SetParent(a);
  Vec3 p = b->Position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  EXPECT_NEAR(b->Euler().z, 0, 1e-5);
  EXPECT_NEAR(b->LossyScale().x, 1, 1e-5);
  // Local (1,0) of A lies at A + rot90(2,0) = (2,3).
  Vec3 w = a->TransformPoint({1, 0, 0});
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.y, 3, 1e-5);
  // The inverse undoes the steps in reverse order: move, then turn, then scale, which leads from
  // (2, 3) back to (1, 0).
  Vec3 back = a->InverseTransformPoint(w);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);

  b->SetParent(a->CreateChild("C"), false);  // without keeping: local values stay
  EXPECT_EQ(b->Parent()->name, "C");
  // Accepting this would make a loop of parents, cut off from the scene. The refusal is logged and
  // B stays under C.
  b->SetParent(b->CreateChild("Loop"));  // into its own subtree: refused
  EXPECT_EQ(b->Parent()->name, "C");
  EXPECT_TRUE(Log::Contains("cannot go under its own subtree"));
}

TEST_F(CoreScene, FindByPathAndSiblingOrder) {
  Node* items = S().CreateNode("Items");
  Node* c0 = items->CreateChild("Cell0");
  Node* c1 = items->CreateChild("Cell1");
  c0->CreateChild("Icon");
  EXPECT_EQ(items->Find("Cell0/Icon"), c0->Child(0));
  EXPECT_EQ(items->Find("Cell1/Icon"), nullptr);
  EXPECT_EQ(items->Find("Nope"), nullptr);
  // The scene finds a node by its bare name even two levels down.
  EXPECT_EQ(S().Find("Icon"), c0->Child(0));
  // Moving Cell1 to the front pushes Cell0 from index 0 to 1.
  c1->SetSiblingIndex(0);
  EXPECT_EQ(items->Child(0), c1);
  EXPECT_EQ(c0->SiblingIndex(), 1);
}

// Lookups by type go by each component's own class, and by the one base a class names.
class Layer : public Component {};
class HomeLayer : public Layer {
 public:
  using ComponentBase = Layer;
};
// Shares nothing but Component with the layers, so a lookup for it has to miss.
class Unrelated : public Component {};

TEST_F(CoreScene, ComponentsAreFoundByTheirClassAndTheBaseTheyName) {
  Node* root = S().CreateNode("Root");
  Node* child = root->CreateChild("Child");
  auto* home = child->AddComponent<HomeLayer>();
  auto* plain = root->AddComponent<Layer>();
  EXPECT_EQ(child->GetComponent<HomeLayer>(), home);
  EXPECT_EQ(child->GetComponent<Layer>(), home);
  EXPECT_EQ(child->GetComponent<Component>(), home);
  EXPECT_EQ(child->GetComponent<Unrelated>(), nullptr);
  EXPECT_EQ(root->GetComponent<HomeLayer>(), nullptr);  // a plain Layer is no HomeLayer
  // The root's own Layer does not match, so the search goes on into the child.
  EXPECT_EQ(root->GetComponentInChildren<HomeLayer>(), home);
  std::vector<Layer*> layers;
  root->GetComponentsInChildren<Layer>(layers);
  // The node's own component comes before those of its children.
  EXPECT_EQ(layers, (std::vector<Layer*>{plain, home}));
  // Through a plain Component pointer the static type says nothing about the class, so As has to
  // go by the object itself and gives null on a mismatch.
  const Component* c = home;
  EXPECT_EQ(c->As<Layer>(), home);
  EXPECT_EQ(c->As<Unrelated>(), nullptr);
}

}  // namespace
