// Moving the whole progress: export as one file (a download in the browser), and import that
// shows what it replaces, asks again before it lowers the best score or the rotators, and then
// writes everything in one save and starts the scene again from the new store.
#pragma once
#include <string>

class ProgressTransfer {
 public:
  static void Export();
  // Asks the platform for the text (the file on the desktop, a paste in the browser).
  static void Import();
  // Checks `text` and shows the confirmation; the fault when refused (nothing changed).
  static std::string Offer(const std::string& text);
};
