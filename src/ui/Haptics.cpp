// Haptics over the platform: nothing happens on a device without a motor or with the switch off.
#include "ui/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"

using namespace engine;

bool Haptics::Available() { return Engine::GetPlatform().CanVibrate(); }

bool Haptics::IsOn() { return Available() && StoredKeys::IsVibrationOn.Get() != 0; }

void Haptics::Pulse(int milliseconds) {
  if (IsOn()) Engine::GetPlatform().Vibrate(milliseconds);
}
