// One line probe: the board cells of a row or a column, found once by a ray cast.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BackgroundItem;

class RaycasCheckFull : public engine::Component {
 public:
  engine::Vec3 Direct;
  float Leng = 20;
  std::uint32_t LayerCheck = 0;
  std::vector<BackgroundItem*> Items;

  void Init();
  bool IsFull() const;   // every cell holds a placed piece cell
  bool IsFull2() const;  // every cell holds a piece cell, placed or previewed
};
