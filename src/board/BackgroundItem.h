// One board cell: its index, whether a placed piece cell occupies it, and the preview
// shown while a dragged piece would land on it.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}
class BlockItem;

class BackgroundItem : public engine::Component {
 public:
  bool HasItem = false;
  int index = 0;
  BlockItem* CurBlock = nullptr;
  engine::SpriteRenderer* Preview = nullptr;

  void AddBlockItem(BlockItem* blockItem);
  // Clears the preview only when it belongs to `blockItem`: another cell of the same piece
  // may have just taken this cell over.
  void RemoveBlockItem(BlockItem* blockItem);
  void ApplyBlock(BlockItem* blockItem);

  void OnEnable() override;
};
