// The version of the stored data and the steps that bring an older store up to it. A store
// without a version is the first format and loads as it is; one from a newer build is left
// untouched, so going back to an older build loses nothing.
#pragma once
#include "services/StoredKeys.h"

class StoreVersion {
 public:
  static constexpr const char* KEY = StoredKeys::StoreVersion.name;
  static constexpr int kCurrent = 1;

  // Runs once at start, before anything reads the store; saves only when a step ran.
  static void Migrate();
  static int Stored();  // 0: the first format, no version written yet
};
