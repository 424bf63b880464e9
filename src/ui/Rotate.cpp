// Steady spin of a node about its vertical axis.
#include "ui/Rotate.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace engine;

void Rotate::OnStart() { angle = GetNode()->localEuler; }

void Rotate::OnFrame() {
  angle.y += kDegreesPerSecond * Time::unscaledDeltaTime;
  // Kept within a turn, so a long run never loses float precision.
  if (angle.y >= 360.0f) angle.y -= 360.0f;
  GetNode()->localEuler = angle;
}
