// The yes/no question.
#include "ui/PopupConfirm.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/PopupController.h"
#include "ui/PopupPause.h"
#include "ui/UiKit.h"

using namespace engine;
using ui::Click;
using ui::Popups;

// Puts a yes/no question on screen: Show stores both callbacks and fills in the texts, and a
// button runs its callback before Close hides the question. Close also hides the whole popup
// layer, unless pause or the statistics is still showing beneath.
void PopupConfirm::OnCreate() {
  if (btYes) btYes->AddListener([this] { OnClickBtYes(); });
  if (btNo) btNo->AddListener([this] { OnClickBtNo(); });
}

void PopupConfirm::Show(const std::string& title, const std::string& content, std::function<void()> yes,
                        std::function<void()> no) {
  yesCallback = std::move(yes);
  noCallback = std::move(no);
  std::string upper = title;
  // The unsigned char parameter matters: toupper is undefined for negative values other than EOF,
  // which plain char bytes above 127 can be.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  if (txTitle) txTitle->text = upper;
  if (txContent) {
    txContent->text = content;
    if (txContentWidth > 0) ui::Wrap(txContent, txContentWidth);
  }
  GetNode()->SetActive(true);
  ui::PopIn(GetNode());
}

void PopupConfirm::OnClickBtYes() {
  Click();
  // Runs a copy, so an action that replaces yesCallback does not destroy the function being
  // executed; an empty callback just closes the question.
  if (auto action = yesCallback) action();
  Close();
}

void PopupConfirm::OnClickBtNo() {
  Click();
  if (auto action = noCallback) action();
  Close();
}

void PopupConfirm::Close() {
  GetNode()->SetActive(false);
  auto* p = Popups();
  // A question asked over pause or the statistics goes back to it.
  if (p && !(p->popupPause && p->popupPause->GetNode()->ActiveInHierarchy()) &&
      !(p->popupStats && p->popupStats->ActiveInHierarchy()))
    p->Hide();
}
