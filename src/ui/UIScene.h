// Builds the screens of the game scene: home, in-game, the popup layer with its popups, the
// high-score popup, fireworks, the loading overlay and the notice.
#pragma once
#include "engine/core/Math.h"

namespace engine {
class Scene;
class Node;
}  // namespace engine

struct UiSceneRefs {
  engine::Node* header = nullptr;  // the in-game header (score, best, rotate)
  engine::Node* footer = nullptr;  // the spawn-slot row
  float halfWidth = 3.6f, halfHeight = 6.4f;  // the visible area
  engine::Vec3 pauseAt, homeAt;               // header-local places of the pause and home buttons
};

void BuildUiScene(engine::Scene& scene, const UiSceneRefs& refs);
