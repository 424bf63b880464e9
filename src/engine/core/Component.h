// Behaviour attached to a node. The scene calls the hooks; a component overrides what it needs.
#pragma once
#include "engine/core/Routine.h"

namespace engine {

class Node;
class Collider2D;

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

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
