// Scene graph nodes (hierarchy, activity, transforms) and the component activity rules.
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"

namespace engine {

// --- construction ---------------------------------------------------------------------

Node::Node(Scene* scene, std::string_view nodeName) : name(nodeName), scene_(scene) {}

// Defined here, where Component.h is included, because deleting the owned components needs their
// complete type.
Node::~Node() = default;

Node* Node::CreateChild(std::string_view childName) {
  auto child = std::unique_ptr<Node>(new Node(scene_, childName));
  Node* raw = child.get();
  raw->parent_ = this;
  // children_ owns the nodes and childView_ holds plain pointers to them in the same order. Each
  // change to one list must be made to the other, since lookups walk the view and sibling indices
  // serve for both.
  children_.push_back(std::move(child));
  childView_.push_back(raw);
  return raw;
}

void Node::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (Node* c : childView_) c->SetSceneRecursive(s);
}

// Parents are listed before their descendants, siblings in order.
void Node::CollectSubtree(std::vector<Node*>& out) {
  out.push_back(this);
  for (Node* c : childView_) c->CollectSubtree(out);
}

// --- hierarchy ------------------------------------------------------------------------

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& v = parent_->childView_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

// An index out of range goes to the nearest end. Moving A from 0 to 2 in A B C swaps to B A C,
// then B C A, so the other siblings keep their relative order.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& kids = parent_->children_;
  auto& view = parent_->childView_;
  int from = SiblingIndex();
  int last = static_cast<int>(view.size()) - 1;
  index = std::clamp(index, 0, last);
  if (from == index) return;
  // The node walks to its place by swaps with its neighbours, in both lists: no reallocation,
  // and far less code than an erase and an insert.
  auto move = [from, index](auto& list) {
    const int step = from < index ? 1 : -1;
    for (int i = from; i != index; i += step) std::swap(list[size_t(i)], list[size_t(i + step)]);
  };
  move(kids);
  move(view);
}

// A node is not its own ancestor, and null has none, so both give false.
bool Node::IsAncestorOf(const Node* other) const {
  for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void Node::SetParent(Node* newParent, bool keepWorldPosition) {
  if (!newParent && scene_) newParent = scene_->Root();
  if (!newParent || !parent_) return;  // the scene root itself never moves
  // Such a move would close a loop of parents, and each walk up through parent_ would then run
  // forever.
  if (newParent == this || IsAncestorOf(newParent)) {
    Log::Error("SetParent: '" + name + "' cannot go under its own subtree");
    return;
  }
  // Staying under the same parent only makes the node the last sibling; its local transform and
  // activity are left as they are.
  if (newParent == parent_) {
    SetSiblingIndex(parent_->ChildCount() - 1);
    return;
  }
  // Activity and world transform are read while the old parent is still linked; after the
  // relinking the same calls would answer for the new one.
  const bool wasActive = ActiveInHierarchy();
  const Vec3 worldPos = Position();
  const Vec3 worldEuler = Euler();
  const Vec3 worldScale = LossyScale();

  auto& kids = parent_->children_;
  auto it = std::find_if(kids.begin(), kids.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out before the entry is erased; erasing it while it still held the node
  // would delete this node in the middle of its own method.
  std::unique_ptr<Node> owned = std::move(*it);
  kids.erase(it);
  auto& view = parent_->childView_;
  view.erase(std::find(view.begin(), view.end(), this));

  parent_ = newParent;
  newParent->children_.push_back(std::move(owned));
  newParent->childView_.push_back(this);
  if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);

  // Without this step the local values stay, so the node shifts with its new parent's transform.
  if (keepWorldPosition) {
    SetPosition(worldPos);
    // Angles are subtracted axis by axis to match the sum in Euler(): a world z of 90 under a
    // parent at 30 leaves a local 60.
    localEuler = worldEuler - newParent->Euler();
    Vec3 ps = newParent->LossyScale();
    // A parent scale of 0 cannot be divided out, so the world scale is stored as the local one.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // Hooks run last, when links, scene and transform are final, and only if the move changed the
  // effective activity.
  const bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

// Takes names separated by '/', relative to this node. At each level the first child of that name
// is taken, with no return to a later namesake if the rest of the path fails. Hidden nodes are
// found too.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (Node* c : cur->childView_)
      if (c->name == part) { next = c; break; }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // cur is still this node only when the path was empty, which counts as not found.
  return const_cast<Node*>(cur == this ? nullptr : cur);
}

// Depth first, starting with this node itself; the first match in sibling order wins.
Node* Node::FindDeep(std::string_view nodeName) {
  if (name == nodeName) return this;
  for (Node* c : childView_)
    if (Node* f = c->FindDeep(nodeName)) return f;
  return nullptr;
}

// --- activity -------------------------------------------------------------------------

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_ || n->destroyed_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The effective state is compared, not the flag: under a hidden parent both readings are false,
  // so the flag changes and no hook runs.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  const bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

// Called on the top of a subtree whose effective activity just changed; children that are
// hidden themselves did not change and are skipped. Hooks may edit the tree, so the lists
// are copied before walking them.
void Node::PropagateActivation(bool becameActive) {
  // Routines stop before the OnDisable hooks below run.
  if (!becameActive) {
    if (scene_ && routineCount_ > 0) scene_->StopRoutinesOf(this);
  }
  // While the scene is building, components are not notified, but the walk still goes on to the
  // children.
  if (!scene_ || !scene_->building_) {
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (becameActive) {
        if (!ActiveInHierarchy()) return;  // a hook hid us again
        if (scene_) scene_->ComponentBecameActive(c);
      } else if (c->enabledCalled_) {
        // Cleared before the hook runs, so a hook that hides or disables something again cannot
        // get a second OnDisable for this component.
        c->enabledCalled_ = false;
        Guarded("OnDisable", [c] { c->OnDisable(); });
      }
    }
  }
  std::vector<Node*> kids = childView_;
  // Each copied child is checked again, because an earlier hook may have moved, hidden or
  // destroyed it, or turned this whole branch back.
  for (Node* c : kids)
    if (c->activeSelf_ && !c->destroyed_ && c->parent_ == this && c->ActiveInHierarchy() == becameActive)
      c->PropagateActivation(becameActive);
}

void Node::Destroy() {
  if (destroyed_ || !parent_) return;  // the root goes only with its scene
  const bool wasActive = ActiveInHierarchy();
  // Set after wasActive is read and before the hooks: they already see the node as inactive, and a
  // nested Destroy returns at once.
  destroyed_ = true;
  if (wasActive) PropagateActivation(false);  // OnDisable now, routines stop
  if (pool_) {
    pool_->Forget(this);
    pool_ = nullptr;
  }
  // The node is queued rather than deleted here, as hooks and callers further up the stack may
  // still be using it. Its descendants need no entry of their own, since children_ owns them.
  if (scene_) scene_->pendingDestroy_.push_back(this);
}

// --- transform ------------------------------------------------------------------------
// Rotation order: z (in the board plane) first, then x, then y (spin about the vertical).

void Node::ApplyRotationScale(Vec3& p) const {
  // Scale comes before the rotations, so it acts along the node's own axes. With scale 2 and z =
  // 90, (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0).
  p = Vec3::Scale(p, localScale);
  if (localEuler.z != 0) {
    float a = localEuler.z * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
  }
  if (localEuler.x != 0) {
    float a = localEuler.x * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
  }
  if (localEuler.y != 0) {
    float a = localEuler.y * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
  }
}

// Undoes ApplyRotationScale in exactly the opposite order: y, x, z with negated angles, then the
// scale. A change to the order in one must be mirrored in the other.
void Node::UndoRotationScale(Vec3& p) const {
  if (localEuler.y != 0) {
    float a = -localEuler.y * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
  }
  if (localEuler.x != 0) {
    float a = -localEuler.x * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
  }
  if (localEuler.z != 0) {
    float a = -localEuler.z * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
  }
  // An axis scaled to 0 has lost its coordinate, so it comes back as 0 instead of infinity.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  p = {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

// Climbs from this node to the root. Under a single node at (5, 0, 0) with scale 2, the local
// point (1, 0, 0) becomes 2, then 7 on x.
Vec3 Node::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Node* n = this; n; n = n->parent_) {
    n->ApplyRotationScale(p);
    p += n->localPosition;
  }
  return p;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  // The recursion reaches the root first, so the outermost transform is undone first. World x = 7
  // in a node at 5 with scale 2 gives 2, then 1.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p -= localPosition;
  UndoRotationScale(p);
  return p;
}

// Starts at the parent because a node's own rotation and scale do not move its origin.
Vec3 Node::Position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Node::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Adds the angles of all levels per axis instead of composing rotations, and does not wrap the
// sum: 200 under 200 reads as 400.
Vec3 Node::Euler() const {
  Vec3 e;
  for (const Node* n = this; n; n = n->parent_) e += n->localEuler;
  return e;
}

void Node::SetEuler(Vec3 world) { localEuler = parent_ ? world - parent_->Euler() : world; }

// Multiplies the scales per axis and ignores rotations between the levels.
Vec3 Node::LossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Node* n = this; n; n = n->parent_) s = Vec3::Scale(s, n->localScale);
  return s;
}

// --- components and routines ----------------------------------------------------------

void Node::AttachComponent(Component* c) {
  // Takes ownership, so c must come from new and belong to nobody else.
  std::unique_ptr<Component> owned(c);
  Component* raw = c;
  raw->node_ = this;
  components_.push_back(std::move(owned));
  // A component attached under a hidden node is not announced here; PropagateActivation does that
  // when the node is shown.
  if (scene_ && !scene_->building_ && ActiveInHierarchy()) scene_->ComponentBecameActive(raw);
}

// Keys are compared by address, against the component's own type and one base, so either finds it.
// The first attached match wins.
Component* Node::FindComponent(const void* key) const {
  for (auto& c : components_)
    if (c->typeKey_ == key || c->baseKey_ == key) return c.get();
  return nullptr;
}

// Own components come before those of children, depth first. A hidden child cuts off its whole
// subtree unless includeHidden is set, but this node's own activity is not tested.
Component* Node::FindComponentInChildren(const void* key, bool includeHidden) const {
  if (Component* c = FindComponent(key)) return c;
  for (Node* ch : childView_)
    if (includeHidden || ch->ActiveSelf())
      if (Component* c = ch->FindComponentInChildren(key, includeHidden)) return c;
  return nullptr;
}

void Node::CollectComponents(const void* key, bool includeHidden, void (*add)(void*, Component*),
                             void* list) const {
  // The same order and hiding rule as FindComponentInChildren, but every match is handed to add,
  // with list passed through untouched.
  for (auto& c : components_)
    if (c->typeKey_ == key || c->baseKey_ == key) add(list, c.get());
  for (Node* ch : childView_)
    if (includeHidden || ch->ActiveSelf()) ch->CollectComponents(key, includeHidden, add, list);
}

RoutineHandle Node::StartRoutine(Routine routine) {
  // Without a scene nothing can run the routine: it is dropped and the caller gets a default
  // handle.
  if (!scene_) return {};
  return scene_->Start(this, std::move(routine));
}

void Node::StopAllRoutines() {
  if (scene_) scene_->StopRoutinesOf(this);
}

// --- Component ------------------------------------------------------------------------

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, but hooks wait until the node is active in a scene that has
  // finished building.
  if (!node_ || !node_->ActiveInHierarchy() || !node_->scene_ || node_->scene_->building_) return;
  if (enabled) {
    node_->scene_->ComponentBecameActive(this);
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    Guarded("OnDisable", [this] { OnDisable(); });
  }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!node_) return {};
  return node_->StartRoutine(std::move(routine));
}

}  // namespace engine
