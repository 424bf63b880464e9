// The loaded scene: its node tree, the routine scheduler, and loading by name.
// A scene is built by a registered builder function; reloading makes every scene object
// anew, while nodes marked to survive loads (and class-wide state) are kept.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"

namespace engine {

class Scene {
 public:
  using Builder = std::function<void(Scene&)>;

  // --- registry and loading --------------------------------------------------
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Loads at the end of the current frame (or at once when no frame runs).
  static void Load(const std::string& name);
  // Loads now: destroys the old scene objects, builds the new scene, runs created hooks.
  static void LoadNow(const std::string& name);
  static Scene* Current();
  static void UnloadAll();  // app shutdown: destroys everything, persistent nodes too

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

 private:
  friend class Node;
  friend class Component;
  struct Running {
    std::uint64_t id;
    Node* owner;
    Routine::Handle handle;
    std::uint64_t startedFrame;
    bool dead = false;
  };
  Scene() = default;
  void ResumeWhere(bool endOfFrame);
  void Resume(Running& r);
  void ComponentBecameActive(Component* c);

  std::string name_;
  std::unique_ptr<Node> root_;
  std::vector<Running> routines_;
  std::vector<Component*> pendingStart_;
  std::vector<Node*> pendingDestroy_;
  bool resuming_ = false;
};

}  // namespace engine
