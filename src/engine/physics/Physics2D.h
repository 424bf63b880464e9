// 2D physics: box and circle colliders on layers, point queries, ray casts (every hit,
// nearest first), trigger contacts, and simple bodies with gravity, impulse and torque.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{1, 1};     // box, in the node's local units (scaled by its world scale)
  float radius = 0.5f; // circle, scaled by the world scale's x
  Vec2 offset;         // local centre offset
  bool isTrigger = false;

  ~Collider2D() override;

  bool ContainsPoint(Vec2 world) const;
  // Entry distance of a ray from origin along unit dir, or < 0 when missed.
  // A ray that starts inside the collider enters at distance 0.
  float RayEntry(Vec2 origin, Vec2 dir, float maxDistance) const;
  bool Overlaps(const Collider2D& other) const;
  std::uint32_t LayerBit() const;
  // World centre (node position + rotated, scaled offset).
  Vec2 WorldCenter() const;
  // The body that moves this collider: on its node or the nearest ancestor, else null.
  Rigidbody2D* AttachedBody() const;
  bool IsRegistered() const { return registered_; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  bool registered_ = false;
};

class Rigidbody2D : public Component {
 public:
  float gravityScale = 1;
  float mass = 1;
  float inertia = 0.02f;  // for torque -> angular velocity
  Vec2 velocity;
  float angularVelocity = 0;  // degrees per second
  bool simulated = true;      // false: not integrated (a kinematic holder), still meets triggers

  ~Rigidbody2D() override;

  void AddImpulse(Vec2 force) { velocity = velocity + force / mass; }
  void AddTorque(float torque) { angularVelocity += torque / (inertia * 1000.0f) * 57.29578f; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  bool registered_ = false;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  float distance = 0;
  Vec2 point;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static inline Vec2 gravity{0, -9.81f};
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

  // A zero direction means a point query: the collider that contains origin (the first
  // registered when several do).
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask);
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                              std::uint32_t layerMask);
  static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask);
  // Integrates bodies by game time and reports trigger contacts that begin.
  static void Step(float dt);
  static void Clear();
  static size_t ColliderCount();
  static size_t BodyCount();
  static size_t ContactCount();  // trigger pairs overlapping now

  // Registration, done by the components' enable/disable hooks.
  static void Register(Collider2D* c);
  static void Unregister(Collider2D* c);
  static void Register(Rigidbody2D* b);
  static void Unregister(Rigidbody2D* b);
};

}  // namespace engine
