// Effect lifetime on game time.
#include "board/LifeTimeEffect.h"

#include "board/PoolingEffect.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Time.h"

// Restarts the count on each enabling. Once LiveTime has passed, a node the effect pool holds as
// spawned goes back to it; otherwise it is destroyed.
void LifeTimeEffect::OnEnable() { _startTime = static_cast<float>(engine::Time::time); }

void LifeTimeEffect::OnFrame() {
  if (static_cast<float>(engine::Time::time) - _startTime < LiveTime) return;
  engine::Node* node = GetNode();
  if (PoolingEffect::Pool && PoolingEffect::Pool->IsSpawned(node))
    PoolingEffect::Pool->Despawn(node);
  else
    node->Destroy();
}
