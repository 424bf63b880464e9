// The colour-blind look: each colour's cell sprite swapped for its twin with a symbol.
#include <algorithm>
#include <vector>

#include "board/BackgroundItem.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void GameController::ShowCellSymbols(bool on) {
  const auto& from = on ? BlockItemPlainSprites : BlockItemSymbolSprites;
  const auto& to = on ? BlockItemSymbolSprites : BlockItemPlainSprites;
  for (size_t i = 0; i < BlockItemSprites.size() && i < to.size(); ++i) BlockItemSprites[i] = to[i];
  auto swap = [&](const Sprite*& s) {
    auto it = std::find(from.begin(), from.end(), s);
    if (s && it != from.end() && size_t(it - from.begin()) < to.size()) s = to[size_t(it - from.begin())];
  };
  Scene* scene = GetNode()->GetScene();
  if (!scene) return;
  // Pooled cells too: a cell taken from the pool keeps its sprite until it is dealt again.
  std::vector<BlockItem*> cells;
  for (Node* top : scene->TopLevel()) top->GetComponentsInChildren<BlockItem>(cells, true);
  for (BlockItem* c : cells) {
    swap(c->DefaultSprite);
    if (c->Render) swap(c->Render->sprite);
  }
  for (BackgroundItem* b : BoardItems)
    if (b->Preview) swap(b->Preview->sprite);
}
