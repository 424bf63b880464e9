// Object pools. A template (Prefab) is a named function that builds a fresh object; the
// pool hands out a kept copy when one is free, else builds one. A taken object is shown
// again, so its components' OnEnable run: that is where pooled classes reset their state.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;

struct Prefab {
  std::string name;
  std::function<void(Node& root)> build;  // adds children and components to a fresh node
};

class Pool {
 public:
  // `home` holds the free copies (hidden); it must outlive the pool's objects.
  explicit Pool(Node* home) : home_(home) {}
  ~Pool();  // objects still alive forget this pool
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // A copy of `prefab` under `parent` (the pool's home when null), shown, at `worldPosition`.
  Node* Spawn(const Prefab* prefab, Node* parent = nullptr);
  Node* Spawn(const Prefab* prefab, Vec3 worldPosition, Node* parent = nullptr);
  // Hides the object and puts it back under the pool's home. Objects the pool did not
  // make are ignored (returns false).
  bool Despawn(Node* node);
  bool IsSpawned(const Node* node) const;
  // Gives back every object currently lent out.
  void DespawnAll();
  // Every object lent out now, in the order they were taken.
  std::vector<Node*> Spawned() const;
  Node* Home() const { return home_; }
  size_t FreeCount() const;

 private:
  friend class Scene;
  friend class Node;
  struct Shape {  // the template's own root transform, given back on every take
    Vec3 position, euler, scale{1, 1, 1};
    float opacity = 1;
  };
  // A pool holds a few templates: a list searched in order weighs less on the web download
  // than maps by template and by node.
  struct Kind {
    const Prefab* prefab;
    Shape shape;
    std::vector<Node*> free;
  };
  Node* Take(const Prefab* prefab, Node* parent, const Vec3* worldPosition);
  Kind& KindOf(const Prefab* prefab);  // found, or added
  void Forget(Node* node);             // the node is being destroyed

  Node* home_;
  std::vector<Kind> kinds_;
  std::vector<Node*> made_;  // every object this pool made; each knows its template
  std::vector<Node*> lent_;
};

}  // namespace engine
