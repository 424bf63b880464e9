// A day cell of the daily gift.
#include "ui/ElementDailyGift.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void ElementDailyGift::OnCreate() { SetQuantity(); }

// Skips a label whose own node is switched off. A later change to quantityGift shows only after
// another call.
void ElementDailyGift::SetQuantity() {
  if (txQuantity && txQuantity->GetNode()->ActiveSelf())
    txQuantity->text = "x" + std::to_string(quantityGift);
}

// LOCKED hides both markers. The index counts from zero, so cell 0 reads "Day 1" unless it is
// today's.
void ElementDailyGift::Load(DailyGiftStatus s) {
  status = s;
  if (objReceived) objReceived->SetActive(s == DailyGiftStatus::PASSED);
  if (objToday) objToday->SetActive(s == DailyGiftStatus::TODAY);
  if (txDay) txDay->text = s == DailyGiftStatus::TODAY ? "Today" : "Day " + std::to_string(index + 1);
}
