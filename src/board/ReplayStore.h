// The stored records, in keys of their own: the last finished games, the best game and the
// record of a saved game in progress (kept beside "keyMap" and saved with it).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/ReplayRecord.h"
#include "services/StoredKeys.h"

class ReplayStore {
 public:
  static constexpr const char* KEY_LAST = StoredKeys::ReplayLast.name;
  static constexpr const char* KEY_BEST = StoredKeys::ReplayBest.name;
  static constexpr const char* KEY_CURRENT = StoredKeys::ReplayCurrent.name;
  static constexpr int kKeep = 20;

  // Adds a finished game (newest last) and makes it the best when it scores above the best.
  // No save: the game-over save takes it.
  static void AddFinished(const ReplayRecord& record);
  static std::vector<std::string> Last();  // the texts, oldest first
  static std::optional<ReplayRecord> Best();
  static std::optional<std::string> BestText();
  // The record of the game whose save is under "keyMap".
  static void WriteCurrent(const std::string& text);
  static std::string Current();
};
