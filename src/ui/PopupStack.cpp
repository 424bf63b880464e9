// The open popups in order, and the back key over them.
#include "ui/PopupStack.h"

#include <utility>

#include "engine/core/Node.h"

void PopupStack::DropClosed() {
  std::erase_if(entries_, [](const Entry& e) { return !e.popup->ActiveSelf(); });
}

void PopupStack::Push(engine::Node* popup, BackAction back) {
  if (!popup) return;
  std::erase_if(entries_, [popup](const Entry& e) { return e.popup == popup; });
  entries_.push_back({popup, std::move(back)});
}

engine::Node* PopupStack::Top() {
  DropClosed();
  return entries_.empty() ? nullptr : entries_.back().popup;
}

bool PopupStack::Back() {
  if (!Top()) return false;
  // A copy: the action closes the popup and may open another.
  BackAction back = entries_.back().back;
  if (back) back();
  return true;
}
