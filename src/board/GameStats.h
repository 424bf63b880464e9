// The player's statistics, in stored keys of their own: games, scores of the last games,
// lines, the biggest clear, the longest combo streak, rotators earned and spent, days played
// and the daily-gift streak. Counters saturate; nothing here writes rotators or the saved game.
#pragma once
#include <string>
#include <vector>

#include "services/StoredKeys.h"

class GameStats {
 public:
  static constexpr int kMostCount = StoredKeys::kMostCount;
  static constexpr int kLastScores = 20;
  enum class Earned { Gift, Video };

  // One finished game (stored and saved by the caller's save).
  static void AddGame(int score);
  // One drop's clear: lines it cleared and the combo streak it stands in.
  static void AddClear(int lines, int combo);
  static void AddEarned(Earned from, int amount);
  static void AddSpent(int amount);
  // A game was played on the clock's local date.
  static void MarkDayPlayed();
  // The gift of today is claimed (before the claim record is written over).
  static void MarkGiftClaimed();

  static int Games();
  static std::vector<int> LastScores();  // oldest first
  static int AverageOfLast();            // 0 without games
  static int Lines();
  static int BiggestClear();
  static int LongestCombo();
  static int EarnedFrom(Earned from);
  static int Spent();
  static int DaysPlayed();
  static int GiftStreak();  // 0 once a day has been missed

  // Clears every statistic (not the best score, rotators, saved game or records) and saves.
  static void Reset();
  static const std::vector<const StoredKey*>& Keys();

 private:
  static void Add(const StoredInt& key, int amount);
  static void Raise(const StoredInt& key, int value);
};
