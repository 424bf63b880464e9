// A break fragment: pushed once when it appears, spun, and handed back to the effect pool
// when it flies out of the play zone.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody2D;
}

class BlockFxController : public engine::Component {
 public:
  float torque = 300;
  engine::Rigidbody2D* rig = nullptr;
  engine::Vec2 addForce{1, 1};
  bool isRotain = true;

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider2D* other) override;
};
