// Binds the ranking button's tap to its (empty) handler.
#include "ui/ButtonRanking.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"

void ButtonRanking::OnCreate() {
  if (auto* button = GetNode()->GetComponent<engine::Button>()) button->AddListener([this] { OnTap(); });
}
