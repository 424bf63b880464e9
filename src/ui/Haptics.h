// Short buzzes on a drop, a clear and a game over, through the platform's vibration motor,
// behind the Settings switch "Vibration" (stored "IsVibrationOn", on by default).
#pragma once
#include "services/StoredKeys.h"

class Haptics {
 public:
  static constexpr const char* KEY_VIBRATION = StoredKeys::IsVibrationOn.name;
  static constexpr int kDropMs = 15, kClearMs = 35, kGameOverMs = 120;

  static bool Available();  // the device has a motor; without one the switch is not offered
  static bool IsOn();       // available and switched on (the Settings switch stores the key)

  static void Drop() { Pulse(kDropMs); }
  static void Clear() { Pulse(kClearMs); }
  static void GameOver() { Pulse(kGameOverMs); }

 private:
  static void Pulse(int milliseconds);
};
