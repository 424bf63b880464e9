// Rewarded views per local date, stored as a count and its ISO date.
#include "ui/RotatorViewLimit.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "services/GameClock.h"
#include "services/LogText.h"
#include "services/StoredKeys.h"

using engine::Log;
using engine::Settings;

RotatorViewLimit::Count RotatorViewLimit::Today() {
  const int today = GameClock::LocalDay();
  std::string text = StoredKeys::CountViewAdsGetRotatorDay.Get();
  auto day = text.empty() ? std::nullopt : ParseIsoDate(text);
  if (!text.empty() && !day)
    Log::Error(std::string(KEY_DAY) + ": " + EscapeForLog(text, 40) + " is not a date; the count starts again");
  if (!day || *day != today) return {0, today};
  return {StoredKeys::CountViewAdsGetRotator.Get(), today};
}

void RotatorViewLimit::WriteView(const Count& atTap) {
  const int today = GameClock::LocalDay();
  // A view that ends after midnight is the first of the new date.
  StoredKeys::CountViewAdsGetRotator.Set(atTap.day == today ? atTap.views + 1 : 1);
  StoredKeys::CountViewAdsGetRotatorDay.Set(FormatIsoDate(today));
}
