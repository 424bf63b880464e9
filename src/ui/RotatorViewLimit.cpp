// Rewarded views per local date, stored as a count and its ISO date.
#include "ui/RotatorViewLimit.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "services/GameClock.h"
#include "services/LogText.h"

using engine::Log;
using engine::Settings;

RotatorViewLimit::Count RotatorViewLimit::Today() {
  const int today = GameClock::LocalDay();
  std::string text = Settings::GetString(KEY_DAY, "");
  auto day = text.empty() ? std::nullopt : ParseIsoDate(text);
  if (!text.empty() && !day)
    Log::Error(std::string(KEY_DAY) + ": " + EscapeForLog(text, 40) + " is not a date; the count starts again");
  if (!day || *day != today) return {0, today};
  int views = Settings::GetInt(KEY_COUNT, 0);
  if (views < 0) {
    Log::Error(std::string(KEY_COUNT) + ": " + std::to_string(views) + " is negative; 0 is used");
    views = 0;
  }
  return {views, today};
}

void RotatorViewLimit::WriteView(const Count& atTap) {
  const int today = GameClock::LocalDay();
  // A view that ends after midnight is the first of the new date.
  Settings::SetInt(KEY_COUNT, atTap.day == today ? atTap.views + 1 : 1);
  Settings::SetString(KEY_DAY, FormatIsoDate(today));
}
