// Colour parsing for content files.
#include "engine/core/Math.h"

#include <cstring>

namespace engine {

namespace {
// Gives -1 for a character that is no hex digit, which FromHex tests before it combines a pair.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::FromHex(const char* hex) {
  if (!hex) return White();
  if (*hex == '#') ++hex;
  size_t n = std::strlen(hex);
  if (n != 6 && n != 8) return White();
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return White();
    // The pair "80" makes 8 * 16 + 0 = 128, stored as about 0.502. With six digits v[3] keeps its
    // 1, so the colour is opaque.
    v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
