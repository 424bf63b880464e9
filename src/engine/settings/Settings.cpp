// Stored settings: values in memory, written as one JSON object through the attached
// Storage. Wrong-type reads and bad files are logged, never thrown, and lose nothing.
#include "engine/settings/Settings.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

struct State {
  Storage* storage = nullptr;
  std::map<std::string, Settings::Value> values;
  bool dirty = false;
  bool warnedNoStorage = false;
  std::set<std::string> reportedOutOfRange;  // keys already logged by GetIntInRange
  std::string saveFailure;                   // the failure logged last; empty while saves succeed
  int saveFailures = 0;  // failures of saving so far, each counted once until a save succeeds
};

// Never destroyed: an app or harness torn down by exit() still detaches from it.
State& S() {
  static auto* state = new State;
  return *state;
}

const char* TypeName(const Settings::Value& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

std::string Serialise(const std::map<std::string, Settings::Value>& values) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : values) {
    if (!first) out += ',';
    first = false;
    // Invalid UTF-8 cannot be stored in JSON; replacing it keeps the rest of the store readable.
    out += Json(key).dump();
    out += ':';
    if (auto* i = std::get_if<int>(&value)) {
      out += std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
      out += Json(*f).dump();  // the fewest digits that read back, always with '.' or 'e'
    } else {
      out += Json(std::get<std::string>(value)).dump();
    }
  }
  out += '}';
  return out;
}

// Fills `values` from the stored text; false when the text is not a JSON object.
bool Parse(const std::string& bytes, std::map<std::string, Settings::Value>& values, std::string& why) {
  Json doc;
  std::string error;
  if (!ParseJson(bytes, doc, &error, JsonLimits{64, Settings::kMaxBytes})) {
    why = "not valid JSON: " + error;
    return false;
  }
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  for (const auto& [key, v] : doc.items()) {
    if (v.is_number_integer()) {
      const std::int64_t n = v.get<std::int64_t>();  // saturates past 64 bits
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
        values[key] = int(n);
      } else {
        Log::Warning("settings: \"" + key + "\" is too large for an int, kept as a float");
        values[key] = float(n);
      }
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      const double most = std::numeric_limits<float>::max();
      // Above this a double no longer rounds to the largest float (the shortest text of that
      // float reads back a little above it); beyond lies infinity, which is refused.
      const double edge = 0x1.ffffffp+127;
      if (!(std::fabs(d) < edge)) {
        Log::Error("settings: \"" + key + "\" holds " + v.dump() + ", beyond the range of a float; ignored");
        continue;
      }
      values[key] = std::fabs(d) > most ? float(std::copysign(most, d)) : float(d);
    } else if (v.is_string()) {
      values[key] = v.get<std::string>();
    } else {
      Log::Error("settings: \"" + key + "\" has an unsupported type (" + v.type_name() + "), ignored");
    }
  }
  return true;
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
  auto& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  Settings::Value wanted = T{};
  Log::Error("settings: \"" + key + "\" is stored as " + TypeName(it->second) + ", read as " +
             TypeName(wanted) + "; using the default");
  return defaultValue;
}

bool RefuseTooLarge(const std::string& key, std::size_t size) {
  Log::Error("settings: \"" + key + "\" is not stored: the settings would be " + std::to_string(size) +
             " bytes or more, beyond the " + std::to_string(Settings::kMaxBytes) +
             " a settings file may hold");
  return false;
}

template <class T>
void Set(const std::string& key, T value) {
  auto& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (auto* old = std::get_if<T>(&it->second); old && *old == value) return;
    it->second = std::move(value);
  } else {
    s.values.emplace(key, std::move(value));
  }
  s.dirty = true;
}

}  // namespace

void Settings::Attach(Storage* storage) {
  auto& s = S();
  if (s.storage) Detach();
  s.storage = storage;
  s.values.clear();
  s.dirty = false;
  s.warnedNoStorage = false;
  s.reportedOutOfRange.clear();
  s.saveFailure.clear();
  if (!storage) return;

  std::string error;
  std::optional<std::string> bytes = storage->Load(&error);
  std::string why;
  if (!bytes) {
    if (error.empty()) return;  // nothing saved yet: a first run
    why = error;
  } else if (Parse(*bytes, s.values, why)) {
    return;
  }
  s.values.clear();
  // The copy the last save replaced is the journal: it holds everything but that last save.
  std::string prevError, prevWhy;
  std::optional<std::string> previous = storage->LoadPrevious(&prevError);
  const bool fromPrevious = previous && Parse(*previous, s.values, prevWhy);
  if (!fromPrevious) s.values.clear();
  // Moved aside, the unreadable copy is never overwritten by our next save.
  std::string moved = storage->MoveAside();
  const std::string kept = moved.empty() ? std::string(", and the file could not be moved aside")
                                         : ", the unreadable copy is kept at " + moved;
  if (fromPrevious) {
    Log::Error("settings: the stored settings at " + storage->Describe() + " are unreadable (" + why +
               "); starting from the previous copy at " + storage->DescribePrevious() + kept);
    s.dirty = true;  // the next save puts a readable file back in place
  } else {
    Log::Error("settings: the stored settings at " + storage->Describe() + " are unreadable (" + why +
               "); starting from defaults" + kept);
  }
}

void Settings::Detach() {
  auto& s = S();
  if (s.storage && s.dirty) Save();
  s.storage = nullptr;
  s.values.clear();
  s.dirty = false;
}

int Settings::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
int Settings::GetIntInRange(const std::string& key, int lo, int hi, int defaultValue) {
  auto& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  if (v && *v >= lo && *v <= hi) return *v;
  if (s.reportedOutOfRange.insert(key).second) {
    std::string stored = v ? std::to_string(*v) : std::string("a ") + TypeName(it->second);
    Log::Error("settings: \"" + key + "\" holds " + stored + ", not an int from " + std::to_string(lo) + " to " +
               std::to_string(hi) + "; using " + std::to_string(defaultValue));
  }
  return defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue);
}

void Settings::SetInt(const std::string& key, int value) { Set<int>(key, value); }

void Settings::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("settings: \"" + key + "\" cannot store a non-finite float; value unchanged");
    return;
  }
  Set<float>(key, value);
}

bool Settings::SetString(const std::string& key, const std::string& value) {
  auto& s = S();
  // A store the reader would refuse must never be written: the value is refused instead.
  if (value.size() > kMaxBytes / 2) return RefuseTooLarge(key, value.size());
  auto it = s.values.find(key);
  if (it != s.values.end() && std::holds_alternative<std::string>(it->second)) {
    std::string old = std::move(std::get<std::string>(it->second));
    it->second = value;
    const std::size_t size = Serialise(s.values).size();
    it->second = std::move(old);
    if (size > kMaxBytes) return RefuseTooLarge(key, size);
  } else if (Serialise(s.values).size() + Json(key).dump().size() + Json(value).dump().size() + 2 >
             kMaxBytes) {
    return RefuseTooLarge(key, value.size());
  }
  Set<std::string>(key, value);
  return true;
}

bool Settings::HasKey(const std::string& key) { return S().values.count(key) != 0; }

void Settings::DeleteKey(const std::string& key) {
  if (S().values.erase(key)) S().dirty = true;
}

void Settings::DeleteAll() {
  auto& s = S();
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}

bool Settings::Save() {
  auto& s = S();
  if (!s.dirty) return true;  // the stored copy already equals memory
  if (!s.storage) {
    if (!s.warnedNoStorage) Log::Warning("settings: no storage attached; values are kept in memory only");
    s.warnedNoStorage = true;
    return false;
  }
  std::string error;
  if (!s.storage->Save(Serialise(s.values), &error)) {
    // Still dirty: the next Save tries again with everything in memory. The same failure
    // again (a full disk, a read-only folder) is logged once, not at every drop.
    if (error.empty()) error = "unknown failure";
    if (error != s.saveFailure) {
      Log::Error("settings: save to " + s.storage->Describe() + " failed: " + error);
      if (s.saveFailure.empty()) ++s.saveFailures;
      s.saveFailure = error;
    }
    return false;
  }
  if (!s.saveFailure.empty()) Log::Info("settings: saving to " + s.storage->Describe() + " works again");
  s.saveFailure.clear();
  s.dirty = false;
  return true;
}

std::string Settings::SaveFailure() { return S().saveFailure; }
int Settings::SaveFailureCount() { return S().saveFailures; }

bool Settings::IsDirty() { return S().dirty; }

const std::map<std::string, Settings::Value>& Settings::All() { return S().values; }

std::string Settings::ToJson() { return Serialise(S().values); }
std::string Settings::ToJson(const std::map<std::string, Value>& values) { return Serialise(values); }

bool Settings::FromJson(const std::string& text, std::map<std::string, Value>& values, std::string* why) {
  std::string reason;
  if (Parse(text, values, reason)) return true;
  if (why) *why = reason;
  return false;
}

bool Settings::ReplaceAll(std::map<std::string, Value> values, std::string* why) {
  auto& s = S();
  std::swap(s.values, values);
  const bool wasDirty = s.dirty;
  s.dirty = true;
  if (Save()) return true;
  if (why) *why = s.saveFailure.empty() ? "no storage" : s.saveFailure;
  std::swap(s.values, values);
  s.dirty = wasDirty;
  return false;
}

}  // namespace engine
