// One stored setting of the game: its name, type, default and, for a number, its bounds.
// Every read and write of a game key goes through one of these, so the key's rule on a
// damaged value lives in one place (StoredKeys.h lists them all).
#pragma once
#include <climits>
#include <string>

struct StoredKey {
  enum class Type { Int, Float, Text };

  const char* name;
  Type type;
  // Ints: a stored value outside [lo, hi], or of another type, reads as the default with
  // one logged error per key, and writes are held within them. The full int range means
  // any int is taken as it is.
  int lo = INT_MIN, hi = INT_MAX;
  int intDefault = 0;
  // Floats: outside [floLo, floHi] (or not finite) reads as the default.
  float floatDefault = 0, floLo = -3.4e38f, floHi = 3.4e38f;
  const char* textDefault = "";

  constexpr bool Bounded() const { return lo != INT_MIN || hi != INT_MAX; }
  bool Has() const;
  void Delete() const;
};

struct StoredInt : StoredKey {
  constexpr StoredInt(const char* n, int def, int low = INT_MIN, int high = INT_MAX)
      : StoredKey{n, Type::Int, low, high, def} {}
  int Get() const;
  void Set(int value) const;  // held within the bounds
  // Adds within the bounds: at the top it stays there, never wraps. Returns the new value.
  int Add(int amount) const;
};

struct StoredFloat : StoredKey {
  constexpr StoredFloat(const char* n, float def, float low, float high)
      : StoredKey{n, Type::Float, INT_MIN, INT_MAX, 0, def, low, high} {}
  float Get() const;
  void Set(float value) const;  // held within the bounds; a non-finite value is refused
};

struct StoredText : StoredKey {
  constexpr explicit StoredText(const char* n) : StoredKey{n, Type::Text} {}
  std::string Get() const;
  // False (value unchanged, logged) when the store would grow beyond what it may hold.
  bool Set(const std::string& value) const;
};
