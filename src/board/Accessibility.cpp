// Access switches over the stored settings.
#include "board/Accessibility.h"

#include "board/GameController.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"

using namespace engine;

// Turns the stored switches into the durations, shake strengths and opacities that presentation
// code asks for when it starts an effect, so a change reaches later effects, while cell symbols
// are updated at once.
bool Accessibility::ColourBlind() { return StoredKeys::IsColourBlindOn.Get() == 1; }

void Accessibility::SetColourBlind(bool on) {
  StoredKeys::IsColourBlindOn.Set(on ? 1 : 0);
  Settings::Save();
  if (auto* gc = GameController::Instance) gc->ShowCellSymbols(on);
}

bool Accessibility::ReducedMotion() {
  const int stored = StoredKeys::IsReducedMotionOn.Get();
  // A negative value means nothing is stored, so the platform's wish decides, or false without a
  // platform; a stored 0 overrules that wish.
  if (stored >= 0) return stored == 1;
  return Engine::HasPlatform() && Engine::GetPlatform().PrefersReducedMotion();
}

void Accessibility::SetReducedMotion(bool on) {
  StoredKeys::IsReducedMotionOn.Set(on ? 1 : 0);
  Settings::Save();
}

float Accessibility::Motion(float seconds) { return ReducedMotion() ? seconds * 0.4f : seconds; }

float Accessibility::Shake(float strength) { return ReducedMotion() ? 0.0f : strength; }

void Accessibility::ShowEffect(Node* node) {
  if (node) node->opacity = ReducedMotion() ? 0.0f : 1.0f;
}
