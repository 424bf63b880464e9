// Every key the game stores: name, type, default and bounds, in one table. Readers and
// writers name these constants, never the text of a key.
#pragma once
#include <string>

#include "services/StoredKey.h"

// A key without bounds takes any int as it is: the flags read as "exactly 1", "not 0" or
// "exactly 0", and the version, whose reader judges it itself.
struct StoredKeys {
  // The one bound of every score: the running score, the saved game's and the best.
  static constexpr int kMostScore = 999999999;
  // Stored counters (games over, new bests, statistics) stop here.
  static constexpr int kMostCount = 999999999;
  static constexpr int kMostRotators = 99999;
  // The dealer's bands end at a few hundred pieces; a stored count far beyond that is not ours.
  static constexpr float kMostPiecesPlaced = 1e6f;

  // Board play.
  static constexpr StoredInt BestScore{"best_score", 0, 0, kMostScore};
  static constexpr StoredInt CountGameOver{"countGameOver", 0, 0, kMostCount};
  static constexpr StoredInt NumRotate{"num_rotate", 4, 0, kMostRotators};
  static constexpr StoredInt IsRotateOn{"IsRotateOn", 1, 0, 1};
  static constexpr StoredText KeyMap{"keyMap"};
  static constexpr StoredFloat CountBlockSave{"count_block_save", 0, 0, kMostPiecesPlaced};
  static constexpr StoredInt IsValidatedBestScore{"is_validated_best_score", 0};
  static constexpr StoredInt Tutorial{"Tutorial", 0, 0, 1};
  static constexpr StoredInt IsColourBlindOn{"IsColourBlindOn", 0, 0, 1};
  // -1: not chosen by the player, the platform's preference holds.
  static constexpr StoredInt IsReducedMotionOn{"IsReducedMotionOn", -1, -1, 1};
  // 0: the first format, no version written yet. Any int: a newer build's version is kept.
  static constexpr StoredInt StoreVersion{"store_version", 0};

  // Game records and statistics.
  static constexpr StoredText ReplayLast{"replay_last"};
  static constexpr StoredText ReplayBest{"replay_best"};
  static constexpr StoredText ReplayCurrent{"replay_current"};
  static constexpr StoredInt StatGames{"stat_games", 0, 0, kMostCount};
  static constexpr StoredText StatScores{"stat_scores"};
  static constexpr StoredInt StatLines{"stat_lines", 0, 0, kMostCount};
  static constexpr StoredInt StatBiggestClear{"stat_biggest_clear", 0, 0, kMostCount};
  static constexpr StoredInt StatLongestCombo{"stat_longest_combo", 0, 0, kMostCount};
  static constexpr StoredInt StatRotatorsGift{"stat_rotators_gift", 0, 0, kMostCount};
  static constexpr StoredInt StatRotatorsVideo{"stat_rotators_video", 0, 0, kMostCount};
  static constexpr StoredInt StatRotatorsSpent{"stat_rotators_spent", 0, 0, kMostCount};
  static constexpr StoredInt StatDays{"stat_days", 0, 0, kMostCount};
  static constexpr StoredText StatLastDay{"stat_last_day"};
  static constexpr StoredInt StatGiftStreak{"stat_gift_streak", 0, 0, kMostCount};
  static constexpr StoredText StatGiftDay{"stat_gift_day"};

  // Screens and popups.
  static constexpr StoredInt CountGameover{"count_gameover", 0, 0, kMostCount};
  static constexpr StoredInt CountHighscore{"CountHighscore", 0, 0, kMostCount};
  static constexpr StoredInt IsShowedRateToday{"IsShowedRateToday", 0};
  static constexpr StoredInt IsCompletedRate{"IsCompletedRate", 0};
  static constexpr StoredInt PushEventReplay{"pushEventReplay", 0};
  static constexpr StoredInt IsSoundOn{"IsSoundOn", 1, 0, 1};
  static constexpr StoredInt IsMusicOn{"IsMusicOn", 1, 0, 1};
  static constexpr StoredInt IsVibrationOn{"IsVibrationOn", 1};
  // The gift cell last claimed; its reader also checks it against the number of cells.
  static constexpr StoredInt DailyGiftIndex{"DailyGiftIndex", 0, 0, INT_MAX};
  static constexpr StoredText LastDayClaimedGift{"LastDayClaimedGift"};
  static constexpr StoredInt IsClaimedGift{"IsClaimedGift", 0};
  static constexpr StoredInt CountViewAdsGetRotator{"CountViewAdsGetRotator", 0, 0, INT_MAX};
  static constexpr StoredText CountViewAdsGetRotatorDay{"CountViewAdsGetRotatorDay"};

  // Services.
  static constexpr StoredText FirstDayTracking{"first_day_tracking"};
  static constexpr StoredText FirstWeekTracking{"first_week_tracking"};
  static constexpr StoredInt TrackedSessionStartX3{"is_tracked_session_start_x3", 0};
  static constexpr StoredInt TrackedSessionStartX6{"is_tracked_session_start_x6", 0};
  static constexpr StoredInt TrackedSessionStartX9{"is_tracked_session_start_x9", 0};
  static constexpr StoredInt TrackedSessionStartX12{"is_tracked_session_start_x12", 0};
  static constexpr StoredInt CountSessionStart{"count_session_start", 0, 0, INT_MAX};
  static constexpr StoredInt HouseVideoSeconds{"HouseVideoSeconds", 5, 1, 60};
  static constexpr StoredText RemoteConfigFile{"RemoteConfigFile"};

  // Every key above, for whatever handles the store as a whole.
  static constexpr const StoredKey* All[] = {&BestScore,
                                             &CountGameOver,
                                             &NumRotate,
                                             &IsRotateOn,
                                             &KeyMap,
                                             &CountBlockSave,
                                             &IsValidatedBestScore,
                                             &Tutorial,
                                             &IsColourBlindOn,
                                             &IsReducedMotionOn,
                                             &StoreVersion,
                                             &ReplayLast,
                                             &ReplayBest,
                                             &ReplayCurrent,
                                             &StatGames,
                                             &StatScores,
                                             &StatLines,
                                             &StatBiggestClear,
                                             &StatLongestCombo,
                                             &StatRotatorsGift,
                                             &StatRotatorsVideo,
                                             &StatRotatorsSpent,
                                             &StatDays,
                                             &StatLastDay,
                                             &StatGiftStreak,
                                             &StatGiftDay,
                                             &CountGameover,
                                             &CountHighscore,
                                             &IsShowedRateToday,
                                             &IsCompletedRate,
                                             &PushEventReplay,
                                             &IsSoundOn,
                                             &IsMusicOn,
                                             &IsVibrationOn,
                                             &DailyGiftIndex,
                                             &LastDayClaimedGift,
                                             &IsClaimedGift,
                                             &CountViewAdsGetRotator,
                                             &CountViewAdsGetRotatorDay,
                                             &FirstDayTracking,
                                             &FirstWeekTracking,
                                             &TrackedSessionStartX3,
                                             &TrackedSessionStartX6,
                                             &TrackedSessionStartX9,
                                             &TrackedSessionStartX12,
                                             &CountSessionStart,
                                             &HouseVideoSeconds,
                                             &RemoteConfigFile};

  // The key of that name, or null when the game stores no such key.
  static const StoredKey* Find(const std::string& name);
  static const StoredInt* FindInt(const std::string& name);
};
