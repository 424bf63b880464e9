// Small value types shared by every engine layer: vectors, colours, rectangles.
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Zero is not tested for: dividing by it gives infinities or NaN, so the caller has to check s
  // first.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Tints channel by channel without clamping: White leaves the other colour unchanged, and
  // channels above 1 stay above 1.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // "#RRGGBB" or "#RRGGBBAA"; anything unreadable gives opaque white.
  static Color FromHex(const char* hex);
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y = bottom-left corner
  // All four edges count as inside, so a point on the border between two touching rectangles is in
  // both. A negative w or h contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(2, 6, 1.5) gives 2 + 4 * 1.5 = 8.
// Callers that need to stop at the ends pass t through Clamp01.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// NaN fails both comparisons and comes back as NaN.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// a + b held within [lo, hi]: stored counters and scores stop at their bound instead of
// overflowing into undefined behaviour.
inline int AddWithin(int a, int b, int lo, int hi) {
  // The sum is formed in long long because the int addition could overflow before the bounds are
  // applied: 2000000000 + 2000000000 is 4000000000 here, and with hi = 999 the result is 999.
  long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

}  // namespace engine
