// One write of rotators and their record, one save.
#include "ui/RotatorGrant.h"

#include "board/GameController.h"
#include "engine/settings/Settings.h"

bool RotatorGrant::Grant(int amount, const std::function<void()>& writeRecord) {
  if (amount > 0) GameController::KeepStoreFromEviction();
  engine::Settings::SetInt("num_rotate", GameController::NumRotate() + amount);
  if (writeRecord) writeRecord();
  return engine::Settings::Save();
}
