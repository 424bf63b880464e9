// Which day of the daily gift is today, from the stored claim and the local date: one step on
// after a claim yesterday, round to the first cell after the last, back to it after a missed
// day, and nothing at all while the clock reads earlier than the last claim.
#pragma once
#include "services/StoredKeys.h"

struct GiftDay {
  int index = 0;     // today's cell
  bool due = false;  // a gift may be claimed today
};

class DailyGiftCalendar {
 public:
  static constexpr const char* KEY_INDEX = StoredKeys::DailyGiftIndex.name;  // the cell last claimed
  static constexpr const char* KEY_LAST_DAY =
      StoredKeys::LastDayClaimedGift.name;  // ISO local date of that claim
  static constexpr const char* KEY_CLAIMED = StoredKeys::IsClaimedGift.name;

  // Reads the stored claim; a broken value is logged once and taken as absent (or as 0).
  static GiftDay Today(int cellCount);
  static GiftDay Decide(int storedIndex, int lastClaimDay, bool hasLastClaim, int today, int cellCount);
  // Writes the claim record of `index` for today (no save: the grant saves it with the reward).
  static void WriteClaim(int index);
};
