// A piece: its cells, the snapping preview while dragged, the fit test at any board
// position, placement, pick-up, return to its slot, the usable/faded looks and turning.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
struct Sprite;
}
class BlockItem;

class Block : public engine::Component {
 public:
  int id = 0;
  engine::Node* BlocksContain = nullptr;  // the "Items" child
  std::vector<BlockItem*> Items;
  engine::Node* Container = nullptr;      // the spawn slot it belongs to
  std::uint32_t _layerCheck = 0;
  engine::Collider2D* _curBgIngame = nullptr;
  bool IsPlacable = false;
  bool CanUse = false;
  bool IsRotate = false;
  int quarterTurns = 0;  // counter-clockwise quarter turns since the piece was dealt, 0..3
  engine::Node* RotateIcon = nullptr;
  bool IsHard = false;
  engine::Vec3 vector3ScaleMove{0.9f, 0.9f, 0.9f};
  static inline engine::Color CannotUseStateColor{1, 1, 1, 0.3f};

  void InitItem();
  void InitItemPrefab();
  void SetSprite(const engine::Sprite* sprite, int idColor);
  void ActiveBlock();
  void UpdateBlock();
  void ResetItemFull();
  bool CheckAbleUse(engine::Vec3 position);
  void ApplyBlock(bool isOffSound);
  void MoveToContainer();
  // Back in the slot at once, as dealt size, without the flight or its sound (a tap on a lifted piece).
  void SnapToContainer();
  void ForgetLanding();
  void SetCanUseState();
  void SetCannotUseState();
  void RotateBlock();

  // Orientation in degrees, 0 <= angle < 360: the resting right angle of the turns made.
  float Angle() const;
  int ColorId() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetCellsSorting(int layer, int order);
};
