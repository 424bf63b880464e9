// The board-cell pool's owner.
#include "board/BoardItemPool.h"

// Publishes the pool it owns; the destructor withdraws only its own pointer.
BoardItemPool::BoardItemPool(engine::Node* home) : pool_(std::make_unique<engine::Pool>(home)) { Pool = pool_.get(); }

BoardItemPool::~BoardItemPool() {
  if (Pool == pool_.get()) Pool = nullptr;
}
