// The piece pool's owner.
#include "board/PoolingBlock.h"

// Owns a pool and publishes it, withdrawing it only while still the published one.
PoolingBlock::PoolingBlock(engine::Node* home) : pool_(std::make_unique<engine::Pool>(home)) { Pool = pool_.get(); }

PoolingBlock::~PoolingBlock() {
  if (Pool == pool_.get()) Pool = nullptr;
}
