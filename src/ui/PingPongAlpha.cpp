// Opacity ping-pong on a node's group opacity.
#include "ui/PingPongAlpha.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace engine;

// Every node carries a group opacity, so the group is the node itself.
void PingPongAlpha::OnCreate() { canvasGroup = GetNode(); }

// A decoration keeps pulsing on popups shown while game time stands still.
void PingPongAlpha::OnFrame() { Step(Time::unscaledDeltaTime); }

void PingPongAlpha::Step(float dt) {
  if (!canvasGroup) return;
  float a = canvasGroup->opacity;
  float target = isFlashingToMin ? alphaMin : alphaMax;
  float step = flashSpeed * dt;
  if (isFlashingToMin ? a - step <= target : a + step >= target) {
    a = target;
    isFlashingToMin = !isFlashingToMin;
  } else {
    a += isFlashingToMin ? -step : step;
  }
  alpha = a;
  canvasGroup->opacity = a;
}
