// Statistics over the stored settings; every counter stops at its bound instead of wrapping.
#include "board/GameStats.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "board/RecordText.h"
#include "engine/settings/Settings.h"
#include "services/GameClock.h"

using engine::Settings;

namespace {
using K = StoredKeys;

// Keeps the statistics in stored keys and reads them back on each call, with no counters held in
// memory. Totals grow through Add and maxima through Raise, while the recent scores are one
// comma-separated text. Day counts and the gift streak compare a stored date, parsed to a day
// number, with the clock's local day. Finishing a game updates the game count, the score list and
// the days played together.
std::optional<int> StoredDay(const StoredText& key) {
  std::string s = key.Get();
  return s.empty() ? std::nullopt : ParseIsoDate(s);
}
}  // namespace

void GameStats::Add(const StoredInt& key, int amount) {
  if (amount > 0) key.Add(amount);
}

void GameStats::Raise(const StoredInt& key, int value) {
  if (value > key.Get()) key.Set(value);
}

// Rewrites the whole list: damaged entries skipped by LastScores vanish here, and the oldest
// scores leave from the front.
void GameStats::AddGame(int score) {
  Add(K::StatGames, 1);
  std::vector<int> scores = LastScores();
  scores.push_back(std::clamp(score, 0, kMostCount));
  if (scores.size() > static_cast<size_t>(kLastScores))
    scores.erase(scores.begin(), scores.end() - kLastScores);
  std::string text;
  for (int s : scores) RecordText::Append(text, {text.empty() ? "" : ",", s});
  K::StatScores.Set(text);
  MarkDayPlayed();
}

void GameStats::AddClear(int lines, int combo) {
  Add(K::StatLines, lines);
  Raise(K::StatBiggestClear, lines);
  Raise(K::StatLongestCombo, combo);
}

void GameStats::AddEarned(Earned from, int amount) {
  Add(from == Earned::Gift ? K::StatRotatorsGift : K::StatRotatorsVideo, amount);
}
void GameStats::AddSpent(int amount) { Add(K::StatRotatorsSpent, amount); }

void GameStats::MarkDayPlayed() {
  const int today = GameClock::LocalDay();
  auto last = StoredDay(K::StatLastDay);
  if (last && *last >= today) return;  // counted already (or the clock went back)
  Add(K::StatDays, 1);
  K::StatLastDay.Set(GameClock::LocalDate());
}

void GameStats::MarkGiftClaimed() {
  const int today = GameClock::LocalDay();
  auto last = StoredDay(K::StatGiftDay);
  if (last && *last == today) return;
  // Only a claim made exactly yesterday continues the streak: with 4 stored on day 100, a claim on
  // day 101 gives 5, one on day 103 gives 1.
  const int streak = last && *last == today - 1 ? K::StatGiftStreak.Get() : 0;
  K::StatGiftStreak.Set(std::min(streak + 1, kMostCount));
  K::StatGiftDay.Set(GameClock::LocalDate());
}

int GameStats::Games() { return K::StatGames.Get(); }

std::vector<int> GameStats::LastScores() {
  std::vector<int> out;
  const std::string text = K::StatScores.Get();
  int v = 0;
  bool digits = false, bad = false;
  // Runs one step past the end so the last entry is closed without a trailing comma. "12,,x7,30"
  // yields 12 and 30.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      if (digits && !bad) out.push_back(v);
      v = 0, digits = false, bad = false;
    } else if (text[i] >= '0' && text[i] <= '9' && v <= (kMostCount - 9) / 10) {
      // The bound on v keeps the result within kMostCount; a longer number is marked bad instead
      // of overflowing.
      v = v * 10 + (text[i] - '0'), digits = true;
    } else {
      bad = true;  // a damaged entry is skipped, the others stay
    }
  }
  if (out.size() > static_cast<size_t>(kLastScores)) out.erase(out.begin(), out.end() - kLastScores);
  return out;
}

int GameStats::AverageOfLast() {
  std::vector<int> s = LastScores();
  if (s.empty()) return 0;
  const std::int64_t sum = std::accumulate(s.begin(), s.end(), std::int64_t{0});
  // Adding half the count rounds to nearest, halves upward: 10 and 11 give (21 + 1) / 2 = 11.
  return static_cast<int>((sum + static_cast<std::int64_t>(s.size()) / 2) /
                          static_cast<std::int64_t>(s.size()));
}

int GameStats::Lines() { return K::StatLines.Get(); }
int GameStats::BiggestClear() { return K::StatBiggestClear.Get(); }
int GameStats::LongestCombo() { return K::StatLongestCombo.Get(); }
int GameStats::EarnedFrom(Earned from) {
  return (from == Earned::Gift ? K::StatRotatorsGift : K::StatRotatorsVideo).Get();
}
int GameStats::Spent() { return K::StatRotatorsSpent.Get(); }
int GameStats::DaysPlayed() { return K::StatDays.Get(); }

int GameStats::GiftStreak() {
  auto last = StoredDay(K::StatGiftDay);
  const int today = GameClock::LocalDay();
  // Yesterday's claim still counts, since today's can follow. An older one reads as 0 though the
  // stored streak stays until the next claim.
  return last && (*last == today || *last == today - 1) ? K::StatGiftStreak.Get() : 0;
}

// Reset deletes exactly these keys, so a new statistic must be listed here or it survives a reset.
const std::vector<const StoredKey*>& GameStats::Keys() {
  static const std::vector<const StoredKey*> keys = {
      &K::StatGames,        &K::StatScores,       &K::StatLines,         &K::StatBiggestClear,
      &K::StatLongestCombo, &K::StatRotatorsGift, &K::StatRotatorsVideo, &K::StatRotatorsSpent,
      &K::StatDays,         &K::StatLastDay,      &K::StatGiftStreak,    &K::StatGiftDay};
  return keys;
}

void GameStats::Reset() {
  for (const StoredKey* k : Keys()) k->Delete();
  Settings::Save();
}
