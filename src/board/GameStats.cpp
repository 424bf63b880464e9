// Statistics over the stored settings; every counter stops at its bound instead of wrapping.
#include "board/GameStats.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "engine/settings/Settings.h"
#include "services/GameClock.h"

using engine::Settings;

namespace {
constexpr const char* kGames = "stat_games";
constexpr const char* kScores = "stat_scores";
constexpr const char* kLines = "stat_lines";
constexpr const char* kBiggest = "stat_biggest_clear";
constexpr const char* kCombo = "stat_longest_combo";
constexpr const char* kGift = "stat_rotators_gift";
constexpr const char* kVideo = "stat_rotators_video";
constexpr const char* kSpent = "stat_rotators_spent";
constexpr const char* kDays = "stat_days";
constexpr const char* kLastDay = "stat_last_day";
constexpr const char* kStreak = "stat_gift_streak";
constexpr const char* kStreakDay = "stat_gift_day";

int Count(const char* key) { return Settings::GetIntInRange(key, 0, GameStats::kMostCount, 0); }

std::optional<int> StoredDay(const char* key) {
  std::string s = Settings::GetString(key, "");
  return s.empty() ? std::nullopt : ParseIsoDate(s);
}
}  // namespace

void GameStats::Add(const char* key, int amount) {
  if (amount <= 0) return;
  const std::int64_t sum = static_cast<std::int64_t>(Count(key)) + amount;
  Settings::SetInt(key, static_cast<int>(std::min<std::int64_t>(sum, kMostCount)));
}

void GameStats::Raise(const char* key, int value) {
  if (value > Count(key)) Settings::SetInt(key, std::min(value, kMostCount));
}

void GameStats::AddGame(int score) {
  Add(kGames, 1);
  std::vector<int> scores = LastScores();
  scores.push_back(std::clamp(score, 0, kMostCount));
  if (scores.size() > static_cast<size_t>(kLastScores))
    scores.erase(scores.begin(), scores.end() - kLastScores);
  std::string text;
  for (int s : scores) text += (text.empty() ? "" : ",") + std::to_string(s);
  Settings::SetString(kScores, text);
  MarkDayPlayed();
}

void GameStats::AddClear(int lines, int combo) {
  Add(kLines, lines);
  Raise(kBiggest, lines);
  Raise(kCombo, combo);
}

void GameStats::AddEarned(Earned from, int amount) { Add(from == Earned::Gift ? kGift : kVideo, amount); }
void GameStats::AddSpent(int amount) { Add(kSpent, amount); }

void GameStats::MarkDayPlayed() {
  const int today = GameClock::LocalDay();
  auto last = StoredDay(kLastDay);
  if (last && *last >= today) return;  // counted already (or the clock went back)
  Add(kDays, 1);
  Settings::SetString(kLastDay, GameClock::LocalDate());
}

void GameStats::MarkGiftClaimed() {
  const int today = GameClock::LocalDay();
  auto last = StoredDay(kStreakDay);
  if (last && *last == today) return;
  const int streak = last && *last == today - 1 ? Count(kStreak) : 0;
  Settings::SetInt(kStreak, std::min(streak + 1, kMostCount));
  Settings::SetString(kStreakDay, GameClock::LocalDate());
}

int GameStats::Games() { return Count(kGames); }

std::vector<int> GameStats::LastScores() {
  std::vector<int> out;
  const std::string text = Settings::GetString(kScores, "");
  int v = 0;
  bool digits = false, bad = false;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      if (digits && !bad) out.push_back(v);
      v = 0, digits = false, bad = false;
    } else if (text[i] >= '0' && text[i] <= '9' && v <= (kMostCount - 9) / 10) {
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
  return static_cast<int>((sum + static_cast<std::int64_t>(s.size()) / 2) /
                          static_cast<std::int64_t>(s.size()));
}

int GameStats::Lines() { return Count(kLines); }
int GameStats::BiggestClear() { return Count(kBiggest); }
int GameStats::LongestCombo() { return Count(kCombo); }
int GameStats::EarnedFrom(Earned from) { return Count(from == Earned::Gift ? kGift : kVideo); }
int GameStats::Spent() { return Count(kSpent); }
int GameStats::DaysPlayed() { return Count(kDays); }

int GameStats::GiftStreak() {
  auto last = StoredDay(kStreakDay);
  const int today = GameClock::LocalDay();
  return last && (*last == today || *last == today - 1) ? Count(kStreak) : 0;
}

const std::vector<std::string>& GameStats::Keys() {
  static const std::vector<std::string> keys = {kGames, kScores, kLines, kBiggest, kCombo,  kGift,
                                                kVideo, kSpent,  kDays,  kLastDay, kStreak, kStreakDay};
  return keys;
}

void GameStats::Reset() {
  for (const std::string& k : Keys()) Settings::DeleteKey(k);
  Settings::Save();
}
