// Owner of the piece pool (piece holders and piece cells): made on its own node, published.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Pool.h"

class PoolingBlock : public engine::Component {
 public:
  static inline engine::Pool* Pool = nullptr;

  // The pool keeps its free copies under `home` (normally this component's own node).
  explicit PoolingBlock(engine::Node* home);
  ~PoolingBlock() override;

 private:
  std::unique_ptr<engine::Pool> pool_;
};
