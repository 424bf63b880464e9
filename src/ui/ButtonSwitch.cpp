// The access switches of the settings popup: each tap flips one; the setter stores and saves it.
#include "ui/ButtonSwitch.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/UiKit.h"

using namespace engine;

void ButtonSwitch::OnStart() {
  if (auto* b = GetNode()->GetComponent<Button>()) b->AddListener([this] { OnClick(); });
  UpdateState();
}

void ButtonSwitch::OnEnable() { UpdateState(); }

void ButtonSwitch::OnClick() {
  ui::Click();
  if (get && set) set(!get());
  UpdateState();
}

void ButtonSwitch::UpdateState() {
  const bool on = get && get();
  if (state) state->text = on ? "ON" : "OFF";
  if (face) face->color = on ? onColor : offColor;
}
