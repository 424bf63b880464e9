// Shape sprites: a rounded box (or pill, circle, ring, ribbon) with gradient, bevel, gloss,
// outline, shadow and sparkle, drawn by the fragment shader from these few numbers instead
// of pixels. The art tool writes them into atlas.json; the atlas packs them into texel rows.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Straight (not premultiplied) colour, 0..1; alpha 0 switches a layer off.
struct ShapeRGBA {
  float r = 0, g = 0, b = 0, a = 0;
};

// Lengths are design pixels of the sprite's w x h; the renderer scales them by the drawn size
// (uniformly, by the smaller of the two stretches, so corners stay round). Positions named
// X/Y are fractions of the quad from its top-left corner.
struct ShapeStyle {
  enum Kind : int { Box = 0, Ribbon = 1 };
  int kind = Box;
  float inset = 0;   // body edge from the quad edge (room for the shadow)
  float radius = 0;  // corner radius; >= half the short side makes a pill or a circle
  float ring = 0;    // > 0: only a band this wide inside the edge is filled
  ShapeRGBA top, bottom;  // body gradient, top to bottom
  ShapeRGBA shadow;       // drop shadow beneath, moved down shadowY, blurred over shadowBlur
  float shadowY = 0, shadowBlur = 1;
  ShapeRGBA innerShadow;  // darkness inside the rim fading inwards over innerShadowWidth
  float innerShadowWidth = 0;
  ShapeRGBA outline;      // a stroke just inside the edge
  float outlineWidth = 0;
  ShapeRGBA bevelLight, bevelDark;  // rims facing towards / away from the light
  float bevelWidth = 0, lightX = -0.5f, lightY = -1.f;  // light direction, y down
  ShapeRGBA gloss;        // screen-blended band: the body shrunk by glossInset, fading
  float glossInset = 0, glossFrom = 0, glossTo = 0.5f;  // from/to: fractions of the body height
  ShapeRGBA tableCentre, tableEdge, crease;  // a facet in the middle with a radial fill
  float tableInset = 0, tableRadius = 0, tableOpacity = 1, creaseWidth = 0;
  float tableLightX = 0.5f, tableLightY = 0.5f, tableLightRadius = 1;  // radius: of the body's half width
  ShapeRGBA sparkle, sparkleGlow;
  float sparkleX = 0, sparkleY = 0, sparkleRadius = 0, sparkleGlowRadius = 0;
  ShapeRGBA glow;         // a radial wash over the quad (backdrops)
  float glowX = 0.5f, glowY = 0.5f, glowRX = 0.5f, glowRY = 0.5f;  // radii: fractions of w / h
  // Ribbon: the body is a band across the middle with notched tails behind its ends.
  ShapeRGBA tailTop, tailBottom, fold;
  float bandHalfWidth = 0.4f, bandTop = 0.22f, bandBottom = 0.84f, notch = 0.045f;
  // A symbol in the middle, so colour is never the only cue. size: of the quad's short side.
  enum Symbol : int { NoSymbol = 0, Dot, Triangle, Ring, Diamond, Cross, Plus, Bars };
  int symbol = NoSymbol;
  float symbolSize = 0.5f, symbolHaloWidth = 0;
  ShapeRGBA symbolInk, symbolHalo;  // the halo keeps the symbol apart from light and dark bodies
};

// Texels per style row (RGBA8 each) and what the shader reads where.
constexpr int kShapeTexels = 32;

namespace shape_detail {

inline std::string Hex(ShapeRGBA c) {
  auto b = [](float v) { return unsigned(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  char s[10];
  std::snprintf(s, sizeof s, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return s;
}
inline ShapeRGBA FromHex(const std::string& s) {
  unsigned v[4] = {0, 0, 0, 255};
  if (s.size() != 7 && s.size() != 9) return {};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned x = 0;
    for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
      char c = s[k];
      x = x * 16 + unsigned(c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0);
    }
    v[i] = x;
  }
  return {float(v[0]) / 255.f, float(v[1]) / 255.f, float(v[2]) / 255.f, float(v[3]) / 255.f};
}

// Every field with its JSON name, so writing and reading cannot drift apart.
template <class F>
void Fields(ShapeStyle& s, F&& f) {
  f("kind", s.kind);
  f("inset", s.inset), f("radius", s.radius), f("ring", s.ring);
  f("top", s.top), f("bottom", s.bottom);
  f("shadow", s.shadow), f("shadowY", s.shadowY), f("shadowBlur", s.shadowBlur);
  f("innerShadow", s.innerShadow), f("innerShadowWidth", s.innerShadowWidth);
  f("outline", s.outline), f("outlineWidth", s.outlineWidth);
  f("bevelLight", s.bevelLight), f("bevelDark", s.bevelDark), f("bevelWidth", s.bevelWidth);
  f("lightX", s.lightX), f("lightY", s.lightY);
  f("gloss", s.gloss), f("glossInset", s.glossInset), f("glossFrom", s.glossFrom), f("glossTo", s.glossTo);
  f("tableCentre", s.tableCentre), f("tableEdge", s.tableEdge), f("crease", s.crease);
  f("tableInset", s.tableInset), f("tableRadius", s.tableRadius), f("tableOpacity", s.tableOpacity);
  f("creaseWidth", s.creaseWidth), f("tableLightX", s.tableLightX), f("tableLightY", s.tableLightY);
  f("tableLightRadius", s.tableLightRadius);
  f("sparkle", s.sparkle), f("sparkleGlow", s.sparkleGlow), f("sparkleX", s.sparkleX), f("sparkleY", s.sparkleY);
  f("sparkleRadius", s.sparkleRadius), f("sparkleGlowRadius", s.sparkleGlowRadius);
  f("glow", s.glow), f("glowX", s.glowX), f("glowY", s.glowY), f("glowRX", s.glowRX), f("glowRY", s.glowRY);
  f("tailTop", s.tailTop), f("tailBottom", s.tailBottom), f("fold", s.fold);
  f("bandHalfWidth", s.bandHalfWidth), f("bandTop", s.bandTop), f("bandBottom", s.bandBottom), f("notch", s.notch);
  f("symbol", s.symbol), f("symbolSize", s.symbolSize), f("symbolHaloWidth", s.symbolHaloWidth);
  f("symbolInk", s.symbolInk), f("symbolHalo", s.symbolHalo);
}

}  // namespace shape_detail

// Only the fields that differ from the defaults, colours as "#RRGGBBAA". J is the JSON value
// type: the game reads with engine::Json, the art tool writes with another.
template <class J>
J ShapeToJson(ShapeStyle s) {
  J out = J::object();
  ShapeStyle d;
  std::vector<std::pair<const char*, J>> defaults;
  shape_detail::Fields(d, [&](const char* n, auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, ShapeRGBA>) defaults.push_back({n, shape_detail::Hex(v)});
    else defaults.push_back({n, v});
  });
  size_t i = 0;
  shape_detail::Fields(s, [&](const char* n, auto& v) {
    J j;
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, ShapeRGBA>) j = shape_detail::Hex(v);
    else j = std::round(double(v) * 1000.0) / 1000.0;
    if (j != defaults[i++].second) out[n] = j;
  });
  return out;
}

// Unknown or mistyped fields keep their defaults.
template <class J>
ShapeStyle ShapeFromJson(const J& j) {
  ShapeStyle s;
  if (!j.is_object()) return s;
  shape_detail::Fields(s, [&](const char* n, auto& v) {
    auto it = j.find(n);
    if (it == j.end()) return;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, ShapeRGBA>) {
      if (it->is_string()) v = shape_detail::FromHex(it->template get<std::string>());
    } else if (it->is_number()) {
      v = it->template get<T>();
    }
  });
  return s;
}

// One style row as the shader reads it: kShapeTexels RGBA8 texels. Lengths are stored in
// half design pixels (0..127.5), fractions as 0..1, light directions as -1..1.
inline void PackShape(const ShapeStyle& s, std::uint8_t* row) {
  std::fill(row, row + kShapeTexels * 4, std::uint8_t(0));
  auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  auto len = [](float px) { return std::uint8_t(std::lround(std::clamp(px * 2.f, 0.f, 255.f))); };
  auto sgn = [&](float v) { return byte(v * 0.5f + 0.5f); };
  auto col = [&](int t, ShapeRGBA c) {
    std::uint8_t* p = row + t * 4;
    p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
  };
  auto four = [&](int t, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    std::uint8_t* p = row + t * 4;
    p[0] = a, p[1] = b, p[2] = c, p[3] = d;
  };
  // Which layers are on, so the shader reads only their texels.
  auto bits = [](std::initializer_list<bool> on) {
    unsigned v = 0, k = 1;
    for (bool b : on) v |= b ? k : 0, k <<= 1;
    return std::uint8_t(v);
  };
  four(0, len(s.inset), len(s.radius),
       bits({s.kind == ShapeStyle::Ribbon, s.shadow.a > 0, s.innerShadow.a > 0,
             s.tableCentre.a > 0 || s.tableEdge.a > 0, s.bevelLight.a > 0 || s.bevelDark.a > 0, s.gloss.a > 0,
             s.outline.a > 0 && s.outlineWidth > 0, s.sparkle.a > 0 || s.sparkleGlow.a > 0}),
       bits({s.glow.a > 0, s.ring > 0, s.tailTop.a > 0 || s.tailBottom.a > 0,
             s.crease.a > 0 && s.creaseWidth > 0, s.symbol > 0 && s.symbol <= ShapeStyle::Bars}));
  col(1, s.top), col(2, s.bottom);
  col(3, s.shadow), four(4, len(s.shadowY), len(s.shadowBlur), len(s.innerShadowWidth), len(s.outlineWidth));
  col(5, s.innerShadow), col(6, s.outline);
  col(7, s.bevelLight), col(8, s.bevelDark);
  float ll = std::max(std::sqrt(s.lightX * s.lightX + s.lightY * s.lightY), 1e-6f);
  four(9, len(s.bevelWidth), sgn(s.lightX / ll), sgn(s.lightY / ll), len(s.glossInset));
  col(10, s.gloss), four(11, byte(s.glossFrom), byte(s.glossTo), len(s.ring), 0);
  col(12, s.tableCentre), col(13, s.tableEdge), col(14, s.crease);
  four(15, len(s.tableInset), len(s.tableRadius), byte(s.tableOpacity), len(s.creaseWidth));
  four(16, byte(s.tableLightX), byte(s.tableLightY), byte(s.tableLightRadius * 0.5f), 0);
  col(17, s.sparkle), col(18, s.sparkleGlow);
  four(19, byte(s.sparkleX), byte(s.sparkleY), len(s.sparkleRadius), len(s.sparkleGlowRadius));
  col(20, s.glow), four(21, byte(s.glowX), byte(s.glowY), byte(s.glowRX * 0.5f), byte(s.glowRY * 0.5f));
  col(22, s.tailTop), col(23, s.tailBottom), col(24, s.fold);
  four(25, byte(s.bandHalfWidth), byte(s.bandTop), byte(s.bandBottom), byte(s.notch * 4.f));
  four(26, std::uint8_t(std::clamp(s.symbol, 0, 255)), byte(s.symbolSize), len(s.symbolHaloWidth), 0);
  col(27, s.symbolInk), col(28, s.symbolHalo);
}

}  // namespace engine
