// The popups open on the popup layer, in the order they opened, each with what the back key
// does while it lies on top. A popup hidden by any path (its own button, the layer's Hide)
// leaves the stack by itself, so closing needs no bookkeeping.
#pragma once
#include <vector>

namespace engine {
class Node;
}

class PopupStack {
 public:
  // Given the popup; null: the back key does nothing. A plain function keeps the code small.
  using BackAction = void (*)(engine::Node* popup);

  // On top; a popup already open moves to the top with its new action.
  void Push(engine::Node* popup, BackAction back);
  engine::Node* Top();
  bool Empty() { return Top() == nullptr; }
  void Clear() { entries_.clear(); }
  // Runs the top popup's back action; false when no popup is open.
  bool Back();

 private:
  struct Entry {
    engine::Node* popup;
    BackAction back;
  };
  void DropClosed();
  std::vector<Entry> entries_;
};
