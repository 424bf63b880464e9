// The whole progress as one line a player can keep, move to another device or paste back:
// "BPP1.<store version>.<check>.<the stored values as JSON>". Reading it stages everything and
// changes nothing; applying it writes every value in one save.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "engine/settings/Settings.h"

struct ProgressSummary {
  int best = 0;
  int rotators = 0;
  int games = 0;
  int replays = 0;  // last games kept
  bool savedGame = false;
};

class ProgressFile {
 public:
  using Values = std::map<std::string, engine::Settings::Value>;
  static constexpr const char* kFileName = "blockpuzzle-progress.txt";
  // A store of the most the settings hold, with room for escapes.
  static constexpr std::size_t kMaxText = engine::Settings::kMaxBytes * 2;

  struct Staged {
    Values values;  // the store as it will be
    ProgressSummary before, after;
    bool Lowers() const { return after.best < before.best || after.rotators < before.rotators; }
  };

  static std::string Write();  // the current progress
  // Nullopt with `why` naming the fault: oversized, malformed, truncated, tampered, newer.
  static std::optional<Staged> Read(const std::string& text, std::string* why);
  // Every value in one save; on failure nothing changed and `why` says so.
  static bool Apply(const Staged& staged, std::string* why);
  static ProgressSummary Summarise(const Values& values);
};
