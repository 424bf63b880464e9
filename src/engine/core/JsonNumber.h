// Number text for JsonValue, without the C library's printf/strtod: exact decimal to binary
// reading and shortest round-trip writing of doubles and floats.
#pragma once
#include <cstdint>

namespace engine::json_number {

struct Number {
  enum Kind : std::uint8_t { Integer, Unsigned, Float, Malformed, OutOfRange } kind = Malformed;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double d = 0;
  // For Float: the exact number is above (+1) or below (-1) |d| in magnitude, 0 when exact.
  // Only set where it matters: when |d| lies exactly halfway between two floats.
  std::int8_t hint = 0;
};

// Reads a JSON number starting at `p` (a '-' or a digit). Returns where it stopped; on
// Malformed that is the offending character. Integers that fit 64 bits stay integers.
const char* Scan(const char* p, const char* end, Number& out);

// The float nearest to the number a parsed double came from (see Number::hint).
float ToFloat(double d, std::int8_t hint);

// Write into `out` (at least 32 bytes) and return the end. Doubles and floats get the fewest
// digits that read back to the same value, always with a '.' or an exponent.
char* WriteDouble(char* out, double d);
char* WriteFloat(char* out, float f);
char* WriteInt(char* out, std::int64_t n);
char* WriteUint(char* out, std::uint64_t n);

}  // namespace engine::json_number
