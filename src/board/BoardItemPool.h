// Owner of the board-cell pool: makes the pool on its own node and publishes it.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Pool.h"

class BoardItemPool : public engine::Component {
 public:
  static inline engine::Pool* Pool = nullptr;

  // The pool keeps its free copies under `home` (normally this component's own node).
  explicit BoardItemPool(engine::Node* home);
  ~BoardItemPool() override;

 private:
  std::unique_ptr<engine::Pool> pool_;
};
