// One day's cell of the daily gift: its day, its rotators, and whether it is passed, today's
// or still locked.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Node;
class TextLabel;
}  // namespace engine

enum class DailyGiftStatus { PASSED = 0, TODAY = 1, LOCKED = 2 };

class ElementDailyGift : public engine::Component {
 public:
  int index = 0;
  int quantityGift = 1;
  engine::TextLabel* txQuantity = nullptr;
  engine::TextLabel* txDay = nullptr;
  engine::Node* objReceived = nullptr;
  engine::Node* objToday = nullptr;  // the highlight behind today's cell
  DailyGiftStatus status = DailyGiftStatus::LOCKED;

  void SetQuantity();
  void Load(DailyGiftStatus status);
  void OnCreate() override;
};
