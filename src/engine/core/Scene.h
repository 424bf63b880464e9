// The loaded scene: its node tree, the routine scheduler, and loading by name.
// A scene is built by a registered builder function; reloading makes every scene object
// anew, while nodes marked to survive loads (and class-wide state) are kept.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"

namespace engine {

class Scene {
 public:
  using Builder = std::function<void(Scene&)>;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // --- registry and loading --------------------------------------------------
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Loads at the end of the current frame (or at once when no frame runs).
  static void Load(const std::string& name);
  // Loads now: destroys the old scene objects, builds the new scene, runs created hooks.
  static void LoadNow(const std::string& name);
  static Scene* Current();
  static void UnloadAll();  // app shutdown: destroys everything, persistent nodes too
  // The engine loop calls this after a frame: runs a load that Load() deferred.
  static void LoadPending();
  static bool HasPendingLoad();

  const std::string& Name() const { return name_; }

  // --- nodes -----------------------------------------------------------------
  // A new shown node at the scene's top level.
  Node* CreateNode(std::string_view nodeName);
  Node* Root() { return root_.get(); }
  // Keeps the node (moved to the top level) across scene loads.
  static void KeepOnLoad(Node* node);
  Node* Find(std::string_view nodeName);  // depth-first over scene and kept nodes
  template <class T>
  T* FindComponent() {
    for (Node* r : TopLevel())
      if (auto* t = r->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
  std::vector<Node*> TopLevel();

  // --- frame (called by the engine loop) ---------------------------------------
  void RunStarts();
  void RunFrame();
  void RunLateFrame();
  void ResumeRoutines();        // game-time, real-time and next-frame waits
  void ResumeEndOfFrame();      // end-of-frame waits
  void FlushDestroyed();
  void BroadcastPause(bool paused);
  // Every active and enabled component, depth first in child order.
  void CollectActive(std::vector<Component*>& out);

  // --- routines --------------------------------------------------------------
  RoutineHandle Start(Node* owner, Routine routine);
  void StopRoutinesOf(Node* owner);
  bool IsRunning(std::uint64_t id) const;
  void Stop(std::uint64_t id);
  size_t RoutineCount() const { return routines_.size(); }
  // Every: a component waiting for its start, an animating component, a routine waiting for
  // the next frame. Clock: only routines waiting out a time. None: nothing.
  Engine::FrameNeed NextFrameNeed();

 private:
  friend class Node;
  friend class Component;
  struct Running {
    std::uint64_t id;
    Node* owner;
    Routine::Handle handle;  // the outermost routine; null once destroyed
    std::uint64_t startedFrame;
    bool dead = false;
  };
  Scene() = default;
  void ResumeWhere(bool endOfFrame);
  void Resume(size_t index);
  void Kill(size_t index);
  void Compact();
  void ComponentBecameActive(Component* c);
  void CreateHooks(Node* n);  // created/enabled hooks for a finished build
  void DestroyTree(Node* top);
  void Teardown(bool keepPersistent);
  template <class F>
  void ForActive(F&& f);

  std::string name_;
  std::unique_ptr<Node> root_;
  std::vector<Running> routines_;
  std::vector<Component*> pendingStart_;
  std::vector<Node*> pendingDestroy_;
  std::vector<Component*> scratch_;  // reused per-frame list of active components
  std::vector<Routine::Handle> executing_;  // routines being resumed right now, outermost
  bool building_ = false;  // a builder runs: hooks wait until it finishes
  int passDepth_ = 0;      // >0 while routines are being resumed (no compaction then)
};

}  // namespace engine
