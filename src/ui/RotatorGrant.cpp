// One write of rotators and their record, one save.
#include "ui/RotatorGrant.h"

#include "board/GameController.h"
#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"

bool RotatorGrant::Grant(int amount, const std::function<void()>& writeRecord) {
  if (amount > 0) GameController::KeepStoreFromEviction();
  StoredKeys::NumRotate.Add(amount);
  if (writeRecord) writeRecord();
  return engine::Settings::Save();
}
