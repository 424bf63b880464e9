// The open popups in order, and the back key over them.
#include "ui/PopupStack.h"

#include "engine/core/Node.h"

void PopupStack::DropClosed() {
  std::erase_if(entries_, [](const Entry& e) { return !e.popup->ActiveSelf(); });
}

void PopupStack::Push(engine::Node* popup, BackAction back) {
  if (!popup) return;
  std::erase_if(entries_, [popup](const Entry& e) { return e.popup == popup; });
  entries_.push_back({popup, back});
}

engine::Node* PopupStack::Top() {
  DropClosed();
  return entries_.empty() ? nullptr : entries_.back().popup;
}

bool PopupStack::Back() {
  if (!Top()) return false;
  // Read first: the action closes the popup and may open another.
  const Entry top = entries_.back();
  if (top.back) top.back(top.popup);
  return true;
}
