// The daily gift's day arithmetic over the stored claim and the game clock's local date.
#include "ui/DailyGiftCalendar.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "services/GameClock.h"
#include "services/LogText.h"
#include "services/StoredKeys.h"

using engine::Log;
using engine::Settings;

GiftDay DailyGiftCalendar::Decide(int stored, int lastDay, bool hasLast, int today, int cells) {
  if (cells <= 0) return {};
  if (!hasLast) return {stored, true};
  const int gap = today - lastDay;
  if (gap == 0) return {stored, false};                  // claimed today already
  if (gap < 0) return {stored, false};                   // the clock reads earlier than the claim
  if (gap == 1) return {(stored + 1) % cells, true};     // the next day, round after the last
  return {0, true};                                      // a day was missed: start again
}

GiftDay DailyGiftCalendar::Today(int cells) {
  int stored = StoredKeys::DailyGiftIndex.Get();
  if (stored < 0 || stored >= cells) {
    Log::Error(std::string(KEY_INDEX) + ": " + std::to_string(stored) + " is not a cell of " + std::to_string(cells) +
               "; 0 is used");
    stored = 0;
  }
  std::string text = StoredKeys::LastDayClaimedGift.Get();
  auto last = text.empty() ? std::nullopt : ParseIsoDate(text);
  if (!text.empty() && !last)
    Log::Error(std::string(KEY_LAST_DAY) + ": " + EscapeForLog(text, 40) + " is not a date; treated as absent");
  if (!last && !text.empty()) stored = 0;
  return Decide(stored, last.value_or(0), last.has_value(), GameClock::LocalDay(), cells);
}

void DailyGiftCalendar::WriteClaim(int index) {
  StoredKeys::DailyGiftIndex.Set(index);
  StoredKeys::LastDayClaimedGift.Set(GameClock::LocalDate());
  StoredKeys::IsClaimedGift.Set(1);
}
