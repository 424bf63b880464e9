// The scene: loading by name, component hooks over the node tree, the routine scheduler
// and end-of-frame removal of destroyed nodes.
#include "engine/core/Scene.h"

#include <algorithm>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

namespace {

struct SceneRegistry {
  std::map<std::string, Scene::Builder> builders;
  std::unique_ptr<Scene> current;
  std::optional<std::string> pending;
  // Shared by all scenes, so routines that move to a new scene with a kept node keep ids that no
  // later routine repeats.
  std::uint64_t nextRoutineId = 0;
  bool loading = false;  // a load is tearing down or building: later loads wait for it
};
SceneRegistry& Reg() {
  static SceneRegistry r;
  return r;
}

// Float sums of frame steps land a hair short of the target: 12 steps of 1/60 may be
// 0.19999999 and must still count as 0.2 s.
constexpr double kWaitEpsilon = 1e-5;

// The end-of-frame pass accepts only EndOfFrame waits, and the normal pass accepts all other
// kinds. A normal wait begun in frame 10 can end in frame 11 at the earliest, even with zero
// seconds.
bool WaitIsOver(const WaitState& w, bool endOfFrame) {
  if (endOfFrame) return w.kind == WaitState::Kind::EndOfFrame;
  if (w.kind == WaitState::Kind::EndOfFrame || Time::frameCount <= w.frame) return false;
  switch (w.kind) {
    case WaitState::Kind::NextFrame: return true;
    case WaitState::Kind::GameSeconds: return Time::time + kWaitEpsilon >= w.until;
    case WaitState::Kind::RealSeconds: return Time::realtimeSinceStartup + kWaitEpsilon >= w.until;
    case WaitState::Kind::EndOfFrame: return false;
  }
  return false;
}

// Only the deepest routine in an await chain holds the wait that matters; those above it are
// suspended until it finishes.
Routine::Handle Innermost(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

}  // namespace

// --- registry and loading -------------------------------------------------------------

void Scene::Register(const std::string& name, Builder builder) { Reg().builders[name] = std::move(builder); }

bool Scene::IsRegistered(const std::string& name) { return Reg().builders.count(name) > 0; }

Scene* Scene::Current() { return Reg().current.get(); }

bool Scene::HasPendingLoad() { return Reg().pending.has_value(); }

// Inside a frame the request is only noted, and a second request replaces the first, so the last
// name wins.
void Scene::Load(const std::string& name) {
  if (Engine::InFrame()) {
    Reg().pending = name;
    return;
  }
  LoadNow(name);
}

void Scene::LoadPending() {
  if (!Reg().pending) return;
  std::string name = *Reg().pending;
  // Cleared before loading, because LoadNow may itself store a new pending name that must survive.
  Reg().pending.reset();
  LoadNow(name);
}

void Scene::LoadNow(const std::string& name) {
  SceneRegistry& reg = Reg();
  auto it = reg.builders.find(name);
  if (it == reg.builders.end()) {
    Log::Error("scene not registered: " + name);
    return;
  }
  // Tearing the tree down under a running hook or routine would pull it out from under them.
  if (Engine::InFrame() || reg.loading || (reg.current && !reg.current->executing_.empty())) {
    reg.pending = name;
    return;
  }
  // A copy, so registering the same name again while the builder runs cannot replace the function
  // being executed.
  Builder builder = it->second;
  reg.loading = true;

  std::unique_ptr<Scene> fresh(new Scene());
  fresh->name_ = name;
  fresh->root_.reset(new Node(fresh.get(), "Root"));

  if (reg.current) {
    Scene& old = *reg.current;
    // Runs while the old scene is still current, so its unload and destroy hooks see it through
    // Current().
    old.Teardown(true);
    // Kept nodes move over with their routines and their not yet started components.
    auto& kids = old.root_->children_;
    for (auto k = kids.begin(); k != kids.end();) {
      if ((*k)->keepOnLoad_) {
        Node* n = k->get();
        // Parent and scene pointers are switched before ownership moves. The node itself stays at
        // the same address, so raw pointers to it remain valid.
        n->parent_ = fresh->root_.get();
        n->SetSceneRecursive(fresh.get());
        fresh->root_->children_.push_back(std::move(*k));
        fresh->root_->childView_.push_back(n);
        k = kids.erase(k);
      } else {
        ++k;
      }
    }
    // The plain view must mirror the owning list, so it is rebuilt from the children that were not
    // moved.
    old.root_->childView_.clear();
    for (auto& k : kids) old.root_->childView_.push_back(k.get());
    for (Running& r : old.routines_) {
      // SetSceneRecursive has already updated the whole kept subtree, so this also catches
      // routines owned by nodes deep inside it.
      if (!r.dead && r.handle && r.owner->scene_ == fresh.get()) {
        fresh->routines_.push_back(r);
        // The coroutine now belongs to the new scene. Without clearing this handle, the old
        // scene's destructor would destroy it too.
        r.handle = {};
        r.dead = true;
      }
    }
    for (Component* c : old.pendingStart_)
      if (c->node_ && c->node_->scene_ == fresh.get()) fresh->pendingStart_.push_back(c);
    old.pendingStart_.clear();
    // The old scene is gone before the new one is installed, so Current() is null in between.
    reg.current.reset();
  }

  reg.current = std::move(fresh);
  Scene& scene = *reg.current;
  scene.building_ = true;
  Guarded("scene builder", [&] { builder(scene); });
  scene.building_ = false;
  // Hooks run once the builder has finished, so OnCreate can find nodes built later than its own.
  // Kept components pass through here too, but their flags stop hooks from running twice.
  scene.CreateHooks(scene.root_.get());
  reg.loading = false;
}

void Scene::UnloadAll() {
  SceneRegistry& reg = Reg();
  reg.pending.reset();
  if (!reg.current || reg.loading) return;
  // Makes a Load called from a teardown hook wait as pending instead of building a scene in the
  // middle of this one's removal.
  reg.loading = true;
  reg.current->Teardown(false);
  reg.current.reset();
  reg.loading = false;
  reg.pending.reset();  // a load asked for by an OnDestroy hook has nothing to replace
}

Scene::~Scene() {
  // Coroutine frames go before the tree, so destructors of their locals run while the remaining
  // nodes still exist.
  for (Running& r : routines_)
    if (r.handle) Routine::DestroyChain(r.handle);
  routines_.clear();
  root_.reset();
}

// First every leaving component that had OnCreate, hidden ones included, gets OnSceneUnload while
// the tree is still whole; only then are nodes destroyed. Collecting the list up front keeps hooks
// from disturbing the walk.
void Scene::Teardown(bool keepPersistent) {
  {
    std::vector<Component*> leaving;
    std::vector<Node*> stack;
    for (Node* c : root_->childView_)
      if (!(keepPersistent && c->keepOnLoad_)) stack.push_back(c);
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      for (auto& c : n->components_)
        if (c->created_) leaving.push_back(c.get());
      for (Node* k : n->childView_) stack.push_back(k);
    }
    for (Component* c : leaving) Guarded("OnSceneUnload", [c] { c->OnSceneUnload(); });
  }
  // OnDestroy hooks may make or destroy nodes; a few passes settle that.
  for (int pass = 0; pass < 8; ++pass) {
    // Flushing first clears nodes that hooks have asked to destroy, so the list of tops below
    // holds only what is left.
    FlushDestroyed();
    std::vector<Node*> tops;
    for (Node* c : root_->childView_)
      if (!(keepPersistent && c->keepOnLoad_)) tops.push_back(c);
    if (tops.empty()) break;
    for (Node* t : tops)
      if (t->parent_ == root_.get() && !t->destroyed_) DestroyTree(t);
  }
  FlushDestroyed();
}

// --- nodes ----------------------------------------------------------------------------

Node* Scene::CreateNode(std::string_view nodeName) { return root_->CreateChild(nodeName); }

void Scene::KeepOnLoad(Node* node) {
  if (!node || !node->scene_ || node == node->scene_->root_.get()) return;
  // LoadNow carries over only direct children of the root, so a nested node has to become
  // top-level to be kept.
  if (node->parent_ != node->scene_->root_.get()) node->SetParent(nullptr, true);
  node->keepOnLoad_ = true;
}

Node* Scene::Find(std::string_view nodeName) {
  for (Node* top : root_->childView_)
    if (Node* f = top->FindDeep(nodeName)) return f;
  return nullptr;
}

std::vector<Node*> Scene::TopLevel() { return root_->childView_; }

// Parents get their hooks before their children. Both lists are copied because a hook may add
// components or children and so invalidate the iteration. A hidden node ends the walk, leaving its
// subtree without OnCreate for now.
void Scene::CreateHooks(Node* n) {
  if (!n->ActiveInHierarchy()) return;
  std::vector<Component*> comps;
  for (auto& c : n->components_) comps.push_back(c.get());
  for (Component* c : comps) ComponentBecameActive(c);
  std::vector<Node*> kids = n->childView_;
  for (Node* k : kids) CreateHooks(k);
}

void Scene::ComponentBecameActive(Component* c) {
  if (!c->created_) {
    // Set before the hook, so a nested call caused by OnCreate does not run it again.
    c->created_ = true;
    Guarded("OnCreate", [c] { c->OnCreate(); });
  }
  // Activity is tested after OnCreate, which may have hidden the node or disabled the component. A
  // disabled component on a shown node thus gets OnCreate but not OnEnable.
  if (c->enabled_ && !c->enabledCalled_ && c->node_->ActiveInHierarchy()) {
    c->enabledCalled_ = true;
    Guarded("OnEnable", [c] { c->OnEnable(); });
    if (!c->started_) pendingStart_.push_back(c);
  }
}

// The order matters: deactivate, mark the subtree, stop routines and tweens, leave the pools, run
// OnDestroy, then unlink and free. The nodes stay allocated until every hook of the subtree has
// run.
void Scene::DestroyTree(Node* top) {
  // False for a node that comes from the pending list, since it is already marked destroyed. A
  // node torn down directly is marked and sent its deactivation here.
  if (top->ActiveInHierarchy()) {
    top->destroyed_ = true;
    top->PropagateActivation(false);
  }
  std::vector<Node*> nodes;
  top->CollectSubtree(nodes);
  bool anyPending = false;
  for (Node* n : nodes) {
    anyPending |= n->destroyed_;
    n->destroyed_ = true;
  }
  // The pending list holds raw pointers, so entries inside this subtree must go before the nodes
  // are freed. If no node was marked beforehand, the search is skipped.
  if (anyPending && !pendingDestroy_.empty()) {
    std::erase_if(pendingDestroy_, [&](Node* p) { return std::find(nodes.begin(), nodes.end(), p) != nodes.end(); });
  }
  // One pass over the routines and one over the tweens for the whole subtree.
  bool anyRoutines = false;
  std::vector<const void*> targets;
  targets.reserve(nodes.size() * 2);
  for (Node* n : nodes) {
    anyRoutines |= n->routineCount_ > 0;
    targets.push_back(n);
    for (auto& c : n->components_) targets.push_back(c.get());
  }
  if (anyRoutines)
    for (size_t i = 0; i < routines_.size(); ++i)
      if (!routines_[i].dead && routines_[i].owner->destroyed_) Kill(i);
  TweenManager::KillTargets(std::move(targets));
  for (Node* n : nodes) {
    // A pool keeps raw pointers to its copies in its free, lent and made lists; Forget removes
    // this node from them.
    if (n->pool_) {
      n->pool_->Forget(n);
      n->pool_ = nullptr;
    }
  }
  for (Node* n : nodes) {
    for (auto& c : n->components_) {
      Component* raw = c.get();
      if (!pendingStart_.empty()) std::erase(pendingStart_, raw);
      // OnDestroy pairs with OnCreate: a component on a node that was never shown gets neither.
      if (raw->created_) Guarded("OnDestroy", [raw] { raw->OnDestroy(); });
    }
  }
  Node* parent = top->parent_;
  if (!parent) return;
  auto& kids = parent->children_;
  auto it = std::find_if(kids.begin(), kids.end(), [top](const auto& p) { return p.get() == top; });
  auto& view = parent->childView_;
  if (auto v = std::find(view.begin(), view.end(), top); v != view.end()) view.erase(v);
  if (it != kids.end()) {
    // Ownership is taken out before the erase, so the node's destructor runs when the parent's
    // lists no longer mention it.
    std::unique_ptr<Node> doomed = std::move(*it);
    kids.erase(it);
  }
}

void Scene::FlushDestroyed() {
  // OnDestroy hooks may ask for more removals, so this repeats until a round adds none.
  while (!pendingDestroy_.empty()) {
    std::vector<Node*> list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    // Only the topmost destroyed nodes are torn down; each takes its subtree along.
    std::vector<Node*> tops;
    for (Node* n : list) {
      bool covered = false;
      // If A and its descendant B are both marked, B is covered by A and left out; tearing down A
      // frees B, so a separate entry for B would dangle.
      for (Node* p = n->parent_; p && !covered; p = p->parent_) covered = p->destroyed_;
      if (!covered) tops.push_back(n);
    }
    for (Node* t : tops) DestroyTree(t);
  }
}

// --- frame ----------------------------------------------------------------------------

void Scene::RunStarts() {
  // Taking the whole list means components enabled during an OnStart are queued for the next call.
  std::vector<Component*> list = std::move(pendingStart_);
  pendingStart_.clear();
  for (Component* c : list) {
    // A component switched off and on before its start can be queued twice, and started_ lets only
    // one entry through. An inactive one is dropped here and queued again by its next OnEnable.
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    Guarded("OnStart", [c] { c->OnStart(); });
  }
}

void Scene::RunFrame() {
  ForActive([](Component* c) { c->OnFrame(); });
}

void Scene::RunLateFrame() {
  ForActive([](Component* c) { c->OnLateFrame(); });
}

template <class F>
void Scene::ForActive(F&& f) {
  // Borrowing the buffer by swap leaves scratch_ empty, so a nested walk uses a list of its own.
  std::vector<Component*> list;
  list.swap(scratch_);  // keeps its capacity from frame to frame
  list.clear();
  CollectActive(list);
  // Activity is checked again for each component because an earlier hook in this pass may have
  // hidden or disabled it. Requiring started_ keeps frame hooks from running before OnStart.
  for (Component* c : list)
    if (c->started_ && c->IsActiveAndEnabled()) Guarded("frame hook", [&] { f(c); });
  list.swap(scratch_);
}

// Every wins over Clock, and Clock over None. With one routine in a 0.2 s wait and nothing
// animating, the answer is Clock; a NextFrame wait or a queued OnStart makes it Every.
Engine::FrameNeed Scene::NextFrameNeed() {
  using Need = Engine::FrameNeed;
  if (!pendingStart_.empty()) return Need::Every;
  bool clock = false;
  for (const Running& r : routines_) {
    if (r.dead || !r.handle) continue;
    const WaitState::Kind k = Innermost(r.handle).promise().wait.kind;
    if (k == WaitState::Kind::NextFrame || k == WaitState::Kind::EndOfFrame) return Need::Every;
    clock = true;
  }
  std::vector<Component*> list;
  list.swap(scratch_);
  list.clear();
  CollectActive(list);
  bool animating = false;
  for (Component* c : list)
    if (c->IsActiveAndEnabled() && c->IsAnimating()) {
      animating = true;
      break;
    }
  list.swap(scratch_);
  return animating ? Need::Every : clock ? Need::Clock : Need::None;
}

void Scene::BroadcastPause(bool paused) {
  std::vector<Component*> list;
  CollectActive(list);
  for (Component* c : list)
    if (c->created_) Guarded("OnAppPause", [c, paused] { c->OnAppPause(paused); });
}

namespace {
// A hidden node cuts off its whole subtree, so no walk up the ancestors is needed. Parents come
// before children, which sets the order of the frame hooks.
void CollectFrom(Node* n, std::vector<Component*>& out) {
  if (!n->ActiveSelf()) return;
  for (auto& c : n->Components())
    if (c->Enabled()) out.push_back(c.get());
  for (Node* k : n->Children()) CollectFrom(k, out);
}
}  // namespace

void Scene::CollectActive(std::vector<Component*>& out) {
  if (root_) CollectFrom(root_.get(), out);
}

// --- routines -------------------------------------------------------------------------

RoutineHandle Scene::Start(Node* owner, Routine routine) {
  if (!routine || !owner || !owner->ActiveInHierarchy()) return {};
  // A node may belong to another scene than the one asked, so the call is passed to the scene that
  // will resume the routine.
  if (owner->scene_ != this) return owner->scene_ ? owner->scene_->Start(owner, std::move(routine)) : RoutineHandle{};
  std::uint64_t id = ++Reg().nextRoutineId;
  routines_.push_back({id, owner, routine.Release(), Time::frameCount});
  // Counted before the first resume, because the routine may end during it and Kill then lowers
  // the count.
  ++owner->routineCount_;
  // Runs at once up to its first wait, like a plain call.
  Resume(routines_.size() - 1);
  return RoutineHandle(id);
}

// Takes an index, not a reference, because the resumed code may start routines and make the vector
// reallocate.
void Scene::Resume(size_t index) {
  Routine::Handle top = routines_[index].handle;
  // While listed here the coroutine's frame is in use, and Kill leaves its destruction to this
  // method.
  executing_.push_back(top);
  Innermost(top).resume();
  // A finished inner routine hands control back to the one awaiting it.
  while (!routines_[index].dead) {
    Routine::Handle parent{}, inner = top;
    while (inner.promise().child) {
      parent = inner;
      inner = inner.promise().child;
    }
    // Stops when the innermost routine is waiting again or is the outermost one. If A awaits B and
    // B awaits C, C finishing frees C and resumes B; if B then finishes too, the next round frees
    // B and resumes A.
    if (!inner.done() || !parent) break;
    parent.promise().child = {};
    inner.destroy();
    parent.resume();
  }
  // Must precede the Kill below, which would otherwise take the routine for a running one and not
  // free it.
  executing_.pop_back();
  Running& r = routines_[index];
  if (r.dead) {
    if (r.handle) Routine::DestroyChain(r.handle);
    r.handle = {};
  } else if (top.done()) {
    Kill(index);
  }
}

void Scene::Kill(size_t index) {
  Running& r = routines_[index];
  if (r.dead) return;
  r.dead = true;
  // Lowered once per routine thanks to the dead check above; StopRoutinesOf relies on this count
  // to end its scan early.
  --r.owner->routineCount_;
  // A routine that stops itself (hides its own owner) is freed once it has suspended.
  if (std::find(executing_.begin(), executing_.end(), r.handle) != executing_.end()) return;
  if (r.handle) Routine::DestroyChain(r.handle);
  r.handle = {};
}

void Scene::ResumeWhere(bool endOfFrame) {
  ++passDepth_;
  const size_t n = routines_.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].dead || !routines_[i].handle) continue;
    if (WaitIsOver(Innermost(routines_[i].handle).promise().wait, endOfFrame)) Resume(i);
  }
  --passDepth_;
  // Erasing entries shifts indices, so it waits until no pass or Resume higher up the call stack
  // still holds one.
  if (passDepth_ == 0 && executing_.empty()) Compact();
}

void Scene::ResumeRoutines() { ResumeWhere(false); }
void Scene::ResumeEndOfFrame() { ResumeWhere(true); }

void Scene::Compact() {
  std::erase_if(routines_, [](const Running& r) { return r.dead && !r.handle; });
}

void Scene::StopRoutinesOf(Node* owner) {
  if (!owner || owner->routineCount_ <= 0) return;
  for (size_t i = 0; i < routines_.size() && owner->routineCount_ > 0; ++i)
    if (!routines_[i].dead && routines_[i].owner == owner) Kill(i);
}

// A stopped routine may stay listed until Compact, so the dead flag decides; an id no longer
// listed counts as not running.
bool Scene::IsRunning(std::uint64_t id) const {
  for (const Running& r : routines_)
    if (r.id == id) return !r.dead;
  return false;
}

void Scene::Stop(std::uint64_t id) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].id == id) return Kill(i);
}

}  // namespace engine
