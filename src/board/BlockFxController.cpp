// Break fragment push and its return at the play-zone boundary.
#include "board/BlockFxController.h"

#include "board/DataStatic.h"
#include "board/PoolingEffect.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

void BlockFxController::OnEnable() {
  if (!rig) rig = GetNode()->GetComponent<Rigidbody2D>();
  if (!rig) return;
  float r1 = Random::Range(0.5f, 1.0f);
  float r2 = Random::Range(-1.0f, -0.5f);
  float r3 = Random::Range(0.7f, 1.0f);
  float v = Random::Range(0.0f, 1.0f);
  // A pooled fragment starts from rest each time it is shown again.
  rig->velocity = Vec2(0, 0);
  rig->angularVelocity = 0;
  rig->AddImpulse(Vec2(addForce.x * (v < 0.5f ? r1 : r2), r3 * addForce.y));
  if (isRotain) rig->AddTorque(torque);
}

void BlockFxController::OnTriggerEnter(Collider2D* other) {
  if (!other || other->GetNode()->tag != DataStatic::TAG_GAMEZONE) return;
  if (PoolingEffect::Pool) PoolingEffect::Pool->Despawn(GetNode());
}
