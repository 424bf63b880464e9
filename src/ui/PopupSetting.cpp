// The settings popup.
#include "ui/PopupSetting.h"

#include <string>

#include "board/GameController.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/PopupController.h"
#include "ui/UiKit.h"

using namespace engine;
using ui::Click;
using ui::Popups;

// Refreshes the best score each time the popup is enabled. Both buttons do the same: a click, then
// Close, which hides the layer and then the popup's own node.
void PopupSetting::OnCreate() {
  if (btClose) btClose->AddListener([this] { OnClickBtClose(); });
  if (btContinue) btContinue->AddListener([this] { OnClickBtContinue(); });
}

void PopupSetting::OnEnable() {
  if (txBestScore) txBestScore->text = std::to_string(GameController::BestScore());
  // Centred after the text is set, because the row's width changes with the number of digits.
  ui::CenterRow(bestRow, 0.2f);
}

void PopupSetting::OnClickBtClose() {
  Click();
  Close();
}

void PopupSetting::OnClickBtContinue() {
  Click();
  Close();
}

void PopupSetting::Close() {
  if (auto* p = Popups()) p->Hide();
  GetNode()->SetActive(false);
}
