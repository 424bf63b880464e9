// One write of rotators and their record, one save.
#include "ui/RotatorGrant.h"

#include "board/GameController.h"
#include "engine/settings/Settings.h"

bool RotatorGrant::Grant(int amount, const std::function<void()>& writeWithIt) {
  GameController::AddMoreRotate(amount);
  if (writeWithIt) writeWithIt();
  return engine::Settings::Save();
}
