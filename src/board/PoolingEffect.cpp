// The effect pool's owner.
#include "board/PoolingEffect.h"

// Owns a pool and publishes it, withdrawing it only while still the published one.
PoolingEffect::PoolingEffect(engine::Node* home) : pool_(std::make_unique<engine::Pool>(home)) { Pool = pool_.get(); }

PoolingEffect::~PoolingEffect() {
  if (Pool == pool_.get()) Pool = nullptr;
}
