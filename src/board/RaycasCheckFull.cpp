// Line probe: fills its cells from the ray's hits, nearest first.
#include "board/RaycasCheckFull.h"

#include "board/BackgroundItem.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics2D.h"

// Init casts one ray and keeps the cell of each hit that has one; IsFull and IsFull2 answer from
// that list without a new cast. Init appends, so a second call would list cells again.
void RaycasCheckFull::Init() {
  engine::Vec3 p = GetNode()->Position();
  auto hits = engine::Physics2D::RaycastAll(p.xy(), Direct.xy(), Leng, LayerCheck);
  for (auto& hit : hits) {
    if (!hit.collider) continue;
    if (auto* cell = hit.collider->GetNode()->GetComponent<BackgroundItem>()) Items.push_back(cell);
  }
}

bool RaycasCheckFull::IsFull() const {
  for (auto* cell : Items)
    if (!cell->HasItem) return false;
  return true;
}

bool RaycasCheckFull::IsFull2() const {
  for (auto* cell : Items)
    if (!cell->CurBlock) return false;
  return true;
}
