// Rotators earned are added, recorded and saved in one step: a kill right after keeps the
// rotators and their claim or view record together, or neither.
#pragma once
#include <functional>

class RotatorGrant {
 public:
  // Adds `amount` to "num_rotate", runs `writeRecord` and saves once. False when the save
  // failed (logged); the values stay set and go out with the next save.
  static bool Grant(int amount, const std::function<void()>& writeRecord);
};
