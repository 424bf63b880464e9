// Small scene utilities: removing children, rounding, walking the scene, sizing images.
#pragma once
#include <vector>

namespace engine {
class Node;
class SpriteRenderer;
}

class GameHelper {
 public:
  // Every child of `t` goes at the end of the frame (hidden at once).
  static void DeleteAllChilds(engine::Node* t);
  // Every child of `t` leaves it at once: `t` has no children on return. The nodes are
  // hidden now and freed at the end of the frame, so a frame loop never sees a freed node.
  static void DeleteDestroyImmediateAllChilds(engine::Node* t);
  // `value` rounded to `digits` decimals, halves to the even neighbour: Round(2.5, 0) = 2.
  static float Round(float value, int digits);
  // Each top-level node of the current scene followed by its descendants, depth first.
  static std::vector<engine::Node*> GetAllObjectsInScene();
  // Appends `t`, then each child's subtree in order.
  static void FindAllChild(engine::Node* t, std::vector<engine::Node*>& list);
  // Sizes an image to `maxWidth` (or `maxHeight`) keeping its sprite's shape; no sprite, no change.
  static void SetSizeFollowWidth(engine::SpriteRenderer* img, float maxWidth);
  static void SetSizeFollowHeight(engine::SpriteRenderer* img, float maxHeight);
};
