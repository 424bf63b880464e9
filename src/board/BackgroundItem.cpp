// Board cell states: empty, previewed, occupied.
#include "board/BackgroundItem.h"

#include "board/BlockItem.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"

// Tracks the piece cell a board cell previews or holds: a preview sets CurBlock and the sprite but
// leaves HasItem false, and ApplyBlock then marks the cell occupied until OnEnable empties it.
void BackgroundItem::AddBlockItem(BlockItem* blockItem) {
  // Repeated previews of the same cell end here.
  if (blockItem == CurBlock) return;
  if (Preview) Preview->sprite = (blockItem && blockItem->Render) ? blockItem->Render->sprite : nullptr;
  CurBlock = blockItem;
}

void BackgroundItem::RemoveBlockItem(BlockItem* blockItem) {
  if (CurBlock != blockItem) return;
  if (Preview) Preview->sprite = nullptr;
  CurBlock = nullptr;
}

void BackgroundItem::ApplyBlock(BlockItem* blockItem) {
  HasItem = true;
  CurBlock = blockItem;
  if (Preview) {
    Preview->sprite = nullptr;
    engine::tween::Kill(Preview);
  }
}

void BackgroundItem::OnEnable() {
  HasItem = false;
  CurBlock = nullptr;
}
