// Scene graph node: name, tag, layer, transform, ordered children, components, routines.
// A node owns its children and its components. "Visible" (active in hierarchy) means the
// node and all its ancestors are shown; hiding a node stops its routines for good.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Scene;
class Pool;
struct Prefab;

class Node {
 public:
  std::string name;
  std::string tag;
  int layer = 0;  // 0..31; layer masks are (1u << layer)
  // Opacity multiplier for this node and its subtree (the "opacity of a group").
  float opacity = 1.0f;

  // Local transform relative to the parent. Euler angles in degrees: z turns in the
  // board plane, y spins around the vertical axis (drawn as a horizontal squash).
  Vec3 localPosition;
  Vec3 localEuler;
  Vec3 localScale{1, 1, 1};

  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- hierarchy -------------------------------------------------------------
  // Top-level nodes have the scene's root node as parent; SetParent(nullptr) moves there.
  // Creates a new shown child at the end of the child list.
  Node* CreateChild(std::string_view childName);
  Node* Parent() const { return parent_; }
  const std::vector<Node*>& Children() const { return childView_; }
  int ChildCount() const { return static_cast<int>(childView_.size()); }
  Node* Child(int i) const { return childView_[static_cast<size_t>(i)]; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Moves this node under newParent (at the end), keeping its world position by default.
  void SetParent(Node* newParent, bool keepWorldPosition = true);
  // Direct child by name, or a '/'-separated path of names ("Items/Cell0").
  Node* Find(std::string_view path) const;
  // Depth-first search of the whole subtree (this node included) by name.
  Node* FindDeep(std::string_view nodeName);
  Scene* GetScene() const { return scene_; }
  bool IsAncestorOf(const Node* other) const;

  // --- activity ----------------------------------------------------------------
  void SetActive(bool active);
  // False once Destroy() was asked for, so walkers stop drawing it at once.
  bool ActiveSelf() const { return activeSelf_ && !destroyed_; }
  bool ActiveInHierarchy() const;

  // Removes the node at the end of the frame (hidden at once: OnDisable now, OnDestroy
  // then). Its tweens and those of its components are killed; a pool that made it forgets it.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  // --- transform ---------------------------------------------------------------
  Vec3 Position() const;  // world
  void SetPosition(Vec3 world);
  Vec3 Euler() const;  // world (sum along the chain, good for 2D)
  void SetEuler(Vec3 world);
  Vec3 LossyScale() const;  // world scale, component-wise product along the chain
  Vec3 TransformPoint(Vec3 local) const;         // local point -> world
  Vec3 InverseTransformPoint(Vec3 world) const;  // world point -> local

  // --- components --------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    T* raw = new T(std::forward<Args>(args)...);
    raw->typeKey_ = TypeKeyOf<T>();
    if constexpr (requires { typename T::ComponentBase; }) {
      static_assert(std::is_base_of_v<typename T::ComponentBase, T>);
      raw->baseKey_ = TypeKeyOf<typename T::ComponentBase>();
    }
    AttachComponent(raw);
    return raw;
  }
  // The look-ups below are thin casts over one untyped search each: a loop per component
  // type at every call would weigh on the web download.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Component>)
      return components_.empty() ? nullptr : components_.front().get();
    else
      return static_cast<T*>(FindComponent(TypeKeyOf<T>()));
  }
  // The node's `T`, or a new one: what a part built from data may lack (a refused sheet
  // builds stand-ins) is added empty, so behaviour always has one to hold.
  template <class T>
  T* GetOrAddComponent() {
    if (auto* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const {
    static_assert(!std::is_same_v<T, Component>);
    return static_cast<T*>(FindComponentInChildren(TypeKeyOf<T>(), includeHidden));
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
    static_assert(!std::is_same_v<T, Component>);
    CollectComponents(
        TypeKeyOf<T>(), includeHidden,
        [](void* list, Component* c) { static_cast<std::vector<T*>*>(list)->push_back(static_cast<T*>(c)); },
        &out);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // --- routines ----------------------------------------------------------------
  // Starts a routine owned by this node; it stops for good when the node is hidden
  // or destroyed. Starting on a hidden node does nothing and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class Scene;
  friend class Pool;
  friend class Component;
  explicit Node(Scene* scene, std::string_view nodeName);
  // Takes ownership of `c`. A plain pointer, so no call site carries a moved-from holder.
  void AttachComponent(Component* c);
  // The first component whose class, or named base, has `key`: here, then depth first through
  // the children in order (hidden ones only with `includeHidden`).
  Component* FindComponent(const void* key) const;
  Component* FindComponentInChildren(const void* key, bool includeHidden) const;
  void CollectComponents(const void* key, bool includeHidden, void (*add)(void* list, Component*),
                         void* list) const;
  void PropagateActivation(bool becameActive);
  void SetSceneRecursive(Scene* s);
  void CollectSubtree(std::vector<Node*>& out);
  void ApplyRotationScale(Vec3& p) const;     // local scale then rotation, no translation
  void UndoRotationScale(Vec3& p) const;

  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  int routineCount_ = 0;  // running routines owned here: hiding skips the scan when 0
  Pool* pool_ = nullptr;  // the pool that made this node, told when it is destroyed
  const Prefab* poolPrefab_ = nullptr;  // the template that pool made it from
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<Node*> childView_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
