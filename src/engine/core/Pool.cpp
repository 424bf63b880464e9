// Object pools: free copies wait hidden under the home node and are shown again when taken.
#include "engine/core/Pool.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"

namespace engine {

Pool::~Pool() {
  for (Node* node : made_) node->pool_ = nullptr;
}

Node* Pool::Spawn(const Prefab* prefab, Node* parent) { return Take(prefab, parent, nullptr); }

Node* Pool::Spawn(const Prefab* prefab, Vec3 worldPosition, Node* parent) {
  return Take(prefab, parent, &worldPosition);
}

Pool::Kind& Pool::KindOf(const Prefab* prefab) {
  for (Kind& k : kinds_)
    if (k.prefab == prefab) return k;
  kinds_.push_back({prefab, {}, {}});
  return kinds_.back();
}

Node* Pool::Take(const Prefab* prefab, Node* parent, const Vec3* worldPosition) {
  if (!prefab || !home_) {
    Log::Error(prefab ? "Pool: no home node" : "Pool: spawn of a missing template");
    return nullptr;
  }
  Node* node = nullptr;
  auto& freeList = KindOf(prefab).free;
  while (!freeList.empty() && !node) {
    node = freeList.back();
    freeList.pop_back();
    if (node->IsDestroyed()) node = nullptr;
  }
  if (!node) {
    node = home_->CreateChild(prefab->name);
    // Built hidden, so its components see their fields set before OnCreate and OnEnable.
    node->SetActive(false);
    if (prefab->build) Guarded(("Pool: template '" + prefab->name + "'").c_str(), [&] { prefab->build(*node); });
    node->pool_ = this;
    node->poolPrefab_ = prefab;
    made_.push_back(node);
    // Looked up again: the template's build may have taken from this pool too.
    KindOf(prefab).shape = {node->localPosition, node->localEuler, node->localScale, node->opacity};
  }
  const Shape& shape = KindOf(prefab).shape;
  node->SetParent(parent ? parent : home_, false);
  node->localPosition = shape.position;
  node->localEuler = shape.euler;
  node->localScale = shape.scale;
  node->opacity = shape.opacity;
  if (worldPosition) node->SetPosition(*worldPosition);
  lent_.push_back(node);
  node->SetActive(true);
  return node;
}

bool Pool::Despawn(Node* node) {
  if (!node || node->IsDestroyed() || node->pool_ != this) return false;
  auto it = std::find(lent_.begin(), lent_.end(), node);
  if (it == lent_.end()) return false;  // already back
  lent_.erase(it);
  node->SetActive(false);
  // A tween left running would move the copy while it waits, or after its next take.
  TweenManager::Kill(node);
  for (auto& c : node->Components()) TweenManager::Kill(c.get());
  if (home_ && !home_->IsDestroyed()) node->SetParent(home_, false);
  KindOf(node->poolPrefab_).free.push_back(node);
  return true;
}

bool Pool::IsSpawned(const Node* node) const {
  return std::find(lent_.begin(), lent_.end(), node) != lent_.end();
}

void Pool::DespawnAll() {
  std::vector<Node*> all = lent_;
  for (Node* n : all) Despawn(n);
}

std::vector<Node*> Pool::Spawned() const { return lent_; }

size_t Pool::FreeCount() const {
  size_t n = 0;
  for (const Kind& k : kinds_) n += k.free.size();
  return n;
}

void Pool::Forget(Node* node) {
  if (node->pool_ != this) return;
  std::erase(KindOf(node->poolPrefab_).free, node);
  std::erase(lent_, node);
  std::erase(made_, node);
}

}  // namespace engine
