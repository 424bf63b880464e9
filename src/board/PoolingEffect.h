// Owner of the effect pool (break pieces, floating score text, bonus pictures).
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Pool.h"

class PoolingEffect : public engine::Component {
 public:
  static inline engine::Pool* Pool = nullptr;

  // The pool keeps its free copies under `home` (normally this component's own node).
  explicit PoolingEffect(engine::Node* home);
  ~PoolingEffect() override;

 private:
  std::unique_ptr<engine::Pool> pool_;
};
