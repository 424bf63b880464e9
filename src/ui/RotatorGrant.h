// Rotators earned are added, recorded and saved in one step: a kill right after keeps the
// rotators and their claim or view record together, or neither. The one path of every
// rotator earned.
#pragma once
#include <functional>

class RotatorGrant {
 public:
  // Adds `amount` to the count (AddMoreRotate: the count's labels follow), runs `writeWithIt`
  // (the record, and whatever else changes with the grant) and saves once. False when the
  // save failed (logged); the values stay set and go out with the next save.
  static bool Grant(int amount, const std::function<void()>& writeWithIt);
};
