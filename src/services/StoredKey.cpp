// The stored keys over the engine's settings store.
#include "services/StoredKey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/settings/Settings.h"

using engine::Settings;

bool StoredKey::Has() const { return Settings::HasKey(name); }
void StoredKey::Delete() const { Settings::DeleteKey(name); }

int StoredInt::Get() const {
  // A limit on either side is enough to take the checked read.
  return Bounded() ? Settings::GetIntInRange(name, lo, hi, intDefault) : Settings::GetInt(name, intDefault);
}

// For a key without bounds the clamp spans every int and changes nothing.
void StoredInt::Set(int value) const { Settings::SetInt(name, std::clamp(value, lo, hi)); }

int StoredInt::Add(int amount) const {
  // Starts from the checked read: a stored num_rotate of -5 reads as 4, so adding 1 writes 5.
  const int value = engine::AddWithin(Get(), amount, lo, hi);
  Settings::SetInt(name, value);
  return value;
}

float StoredFloat::Get() const {
  const float v = Settings::GetFloat(name, floatDefault);
  // Out of range gives the default, not the nearest bound: a count_block_save of 2e6 reads as 0.
  return std::isfinite(v) && v >= floLo && v <= floHi ? v : floatDefault;
}

void StoredFloat::Set(float value) const {
  // Clamping infinity would store a bound as if it were a real value, so it is passed on
  // unclamped.
  Settings::SetFloat(name, std::isfinite(value) ? std::clamp(value, floLo, floHi) : value);
}

std::string StoredText::Get() const { return Settings::GetString(name, textDefault); }
bool StoredText::Set(const std::string& value) const { return Settings::SetString(name, value); }
