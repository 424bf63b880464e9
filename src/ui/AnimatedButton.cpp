// Press feedback on a button's node, hooked to the Button's press and release listeners.
#include "ui/AnimatedButton.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

void AnimatedButton::OnCreate() { Hook(); }

// A Button added after this component is still found before the first frame.
void AnimatedButton::OnStart() {
  if (!rectTransform) Hook();
}

void AnimatedButton::Hook() {
  auto* button = GetNode()->GetComponent<Button>();
  if (!button) return;
  rectTransform = GetNode();
  engine::Weak<bool> alive = alive_;
  // Listeners, not the onPress / onRelease slots: the button's owner keeps those.
  button->pressListeners.push_back([this, alive] {
    if (!alive.expired()) Press();
  });
  button->releaseListeners.push_back([this, alive] {
    if (!alive.expired()) Release();
  });
}

void AnimatedButton::OnDestroy() { alive_.reset(); }

void AnimatedButton::OnEnable() {
  if (!rectTransform) return;
  rectTransform->localScale = Vec3(1, 1, 1);
  // A button hidden while pressed never saw its release: it comes back at rest.
  isDecrease = isNormalize = false;
}

void AnimatedButton::Press() {
  if (!rectTransform) return;
  rectTransform->localScale = Vec3(1, 1, 1);
  isDecrease = true;
  isNormalize = false;
}

void AnimatedButton::Release() {
  if (!rectTransform) return;
  isDecrease = false;
  isNormalize = true;
}

bool AnimatedButton::IsAnimating() const {
  if (!rectTransform || (!isDecrease && !isNormalize)) return false;
  float target = isDecrease ? kPressedScale : 1.0f;
  return (Vec3(target, target, target) - rectTransform->localScale).Length() > 0;
}

void AnimatedButton::OnFrame() {
  if (!rectTransform || (!isDecrease && !isNormalize)) return;
  float target = isDecrease ? kPressedScale : 1.0f;
  // Real frame time: the feedback must answer on a frozen game (pause, an ad) too.
  float step = kSpeed * Time::unscaledDeltaTime;
  Vec3 to(target, target, target);
  Vec3 delta = to - rectTransform->localScale;
  float distance = delta.Length();
  rectTransform->localScale = distance <= step ? to : rectTransform->localScale + delta * (step / distance);
}
