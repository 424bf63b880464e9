// Behaviour attached to a node. The scene calls the hooks; a component overrides what it needs.
#pragma once
#include <type_traits>

#include "engine/core/Routine.h"

namespace engine {

class Node;
class Collider2D;

// A type's identity for component lookups: the address of a constant of its own. The web build
// has no RTTI (its type names were kilobytes of the first visit), so lookups use these.
template <class T>
const void* TypeKeyOf() noexcept {
  static const char key = 0;
  return &key;
}

class Component {
 public:
  virtual ~Component() = default;

  Node* GetNode() const { return node_; }
  // A disabled component gets no per-frame calls; its node stays as it is.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a visible node.
  bool IsActiveAndEnabled() const;

  // Hooks, in the order the scene calls them. While a scene builder or a pool template
  // builds, hooks wait until the build is done, so fields set after AddComponent are seen
  // by OnCreate. Components added during a frame get OnStart and OnFrame from the next one.
  virtual void OnCreate() {}         // once, when first on a visible node
  virtual void OnEnable() {}         // each time it becomes active and enabled
  virtual void OnStart() {}          // once, before its first OnFrame
  virtual void OnFrame() {}          // every frame while active and enabled
  virtual void OnLateFrame() {}      // every frame, after all OnFrame calls
  virtual void OnDisable() {}        // each time it stops being active and enabled
  virtual void OnDestroy() {}        // once, when removed (only if OnCreate ran)
  // Once, when its scene is about to be torn down (reload or quit), while every node of
  // the scene still exists: the last moment to read the whole scene.
  virtual void OnSceneUnload() {}
  virtual void OnAppPause(bool /*paused*/) {}  // app sent to background / back
  virtual void OnTriggerEnter(Collider2D* /*other*/) {}  // trigger contact begins
  // True while OnFrame changes what is drawn by itself (an animation, particles, a timer it
  // polls): the engine then keeps running frames with no other change going on.
  virtual bool IsAnimating() const { return false; }

  // Convenience: a routine owned by this component's node.
  RoutineHandle StartRoutine(Routine routine);

  // This component as a T, or null: its own class, or the base its class names as
  // `using ComponentBase = Base;` (one level: the layers and popups under LayerBase).
  template <class T>
  T* As() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_same_v<T, Component>) return this;
    else return typeKey_ == TypeKeyOf<T>() || baseKey_ == TypeKeyOf<T>() ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* As() const { return const_cast<Component*>(this)->As<T>(); }

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  const void* typeKey_ = nullptr;  // set by Node::AddComponent
  const void* baseKey_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
