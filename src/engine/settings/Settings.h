// Stored settings: int, float and string values with explicit save, over a backend's
// durable bytes. A save is all-or-nothing; an unreadable store is moved aside with a
// logged error and play goes on from defaults. Unsaved writes are saved at normal quit.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Storage;

class Settings {
 public:
  using Value = std::variant<int, float, std::string>;
  // The largest stored form read or written: the store is a few kilobytes.
  static constexpr std::size_t kMaxBytes = std::size_t(1) << 20;

  static void Attach(Storage* storage);  // loads the stored copy
  static void Detach();                  // saves if dirty, then forgets the storage

  static int GetInt(const std::string& key, int defaultValue = 0);
  // A stored counter or switch: an int within [lo, hi], else (negative, too large, wrong
  // type) the default, with one logged error per key. The stored value is left as it is.
  static int GetIntInRange(const std::string& key, int lo, int hi, int defaultValue);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  // False (value unchanged, one logged error) when the store would outgrow kMaxBytes.
  static bool SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes every value now. Returns false (and logs an error) when the write failed.
  static bool Save();
  static bool IsDirty();
  // Why saving fails now ("" while saves succeed), and how many times saving has started
  // failing in this process: each run of failures counts once, until a save succeeds again.
  static std::string SaveFailure();
  static int SaveFailureCount();
  static const std::map<std::string, Value>& All();
  // The stored form of the current values (one JSON object; floats always with a point).
  static std::string ToJson();
  static std::string ToJson(const std::map<std::string, Value>& values);
  // Reads a stored form into `values`; false with `why` when it is not one JSON object.
  static bool FromJson(const std::string& text, std::map<std::string, Value>& values, std::string* why);
  // Puts `values` in place of every value and saves them in one write. When that write
  // fails the old values come back, in memory and on disk, and `why` says what failed.
  static bool ReplaceAll(std::map<std::string, Value> values, std::string* why);
};

}  // namespace engine
