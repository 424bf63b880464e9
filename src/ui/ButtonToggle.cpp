// A stored switch on a button: shows the stored state whenever it is shown.
#include "ui/ButtonToggle.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/UiKit.h"

using namespace engine;

void ButtonToggle::OnStart() {
  if (auto* b = GetNode()->GetComponent<Button>()) b->AddListener([this] { OnClick(); });
  UpdateState();
}

void ButtonToggle::OnEnable() { UpdateState(); }

void ButtonToggle::UpdateState() {
  if (_img && isOn) _img->SetSprite(isOn() ? OnSprite : OffSprite);
}

void ButtonToggle::OnClick() {
  ui::Click();
  if (isOn && setOn) setOn(!isOn());
  UpdateState();
}
