// Canvas: an RGBA float image that art files paint with anti-aliased signed-distance shapes.
// Coordinates are pixels, origin at the top-left corner, y down; pixel centres sit at +0.5.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// --- colour -----------------------------------------------------------------------------

// Straight (not premultiplied) colour, components 0..1.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr RGBA() = default;
  constexpr RGBA(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // 0xRRGGBB with a separate alpha.
  static constexpr RGBA Hex(std::uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f,
            alpha};
  }
  constexpr RGBA WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Towards white (amount > 0) or black (amount < 0).
  RGBA Shade(float amount) const {
    auto f = [&](float c) { return amount >= 0 ? c + (1 - c) * amount : c * (1 + amount); };
    return {f(r), f(g), f(b), a};
  }
  static RGBA Mix(RGBA x, RGBA y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

// --- signed distance fields -------------------------------------------------------------
// A shape is a function giving the signed distance in pixels from a point to its edge,
// negative inside. Shapes combine with Union/Intersect/Subtract and grow with Offset.

using Sdf = std::function<float(float x, float y)>;

namespace sdf {

inline float Len(float x, float y) { return std::sqrt(x * x + y * y); }

inline Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return Len(x - cx, y - cy) - r; };
}

// Centre (cx, cy), half sizes (hw, hh), corner radius r.
inline Sdf RoundRect(float cx, float cy, float hw, float hh, float r) {
  r = std::min(r, std::min(hw, hh));
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return Len(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
  };
}

// A band of `thickness` centred on the circle of radius r.
inline Sdf Ring(float cx, float cy, float r, float thickness) {
  return [=](float x, float y) { return std::fabs(Len(x - cx, y - cy) - r) - thickness * 0.5f; };
}

// A segment from a to b with round ends of radius r (r small = a line).
inline Sdf Capsule(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float dd = dx * dx + dy * dy;
    float h = dd > 0 ? std::clamp((px * dx + py * dy) / dd, 0.f, 1.f) : 0.f;
    return Len(px - dx * h, py - dy * h) - r;
  };
}

// Any simple polygon (convex or not), points in order.
inline Sdf Polygon(std::vector<std::pair<float, float>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    const size_t n = pts.size();
    if (n < 3) return 1e9f;
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float ex = pts[j].first - pts[i].first, ey = pts[j].second - pts[i].second;
      float wx = x - pts[i].first, wy = y - pts[i].second;
      float ee = ex * ex + ey * ey;
      float h = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.f, 1.f) : 0.f;
      float bx = wx - ex * h, by = wy - ey * h;
      d = std::min(d, bx * bx + by * by);
      bool c1 = y >= pts[i].second, c2 = y < pts[j].second, c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.f : 1.f) * std::sqrt(d);
  };
}

// Points of a regular star: `points` tips on radius outer, valleys on radius inner;
// rotationDeg 0 puts the first tip straight up.
inline std::vector<std::pair<float, float>> StarPoints(float cx, float cy, float outer, float inner, int points,
                                                       float rotationDeg = 0) {
  std::vector<std::pair<float, float>> pts;
  const float pi = 3.14159265358979f;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotationDeg - 90.f) * pi / 180.f + float(i) * pi / float(points);
    float r = (i % 2 == 0) ? outer : inner;
    pts.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  return pts;
}
inline Sdf Star(float cx, float cy, float outer, float inner, int points, float rotationDeg = 0) {
  return Polygon(StarPoints(cx, cy, outer, inner, points, rotationDeg));
}
// A regular polygon (hexagon = 6) with its first corner straight up.
inline Sdf RegularPolygon(float cx, float cy, float r, int sides, float rotationDeg = 0) {
  std::vector<std::pair<float, float>> pts;
  const float pi = 3.14159265358979f;
  for (int i = 0; i < sides; ++i) {
    float a = (rotationDeg - 90.f) * pi / 180.f + float(i) * 2 * pi / float(sides);
    pts.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  return Polygon(std::move(pts));
}

inline Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// a with b cut away.
inline Sdf Subtract(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
// Grows (amount > 0) or shrinks the shape.
inline Sdf Offset(Sdf a, float amount) {
  return [=](float x, float y) { return a(x, y) - amount; };
}
inline Sdf Translate(Sdf a, float dx, float dy) {
  return [=](float x, float y) { return a(x - dx, y - dy); };
}

}  // namespace sdf

// --- paints -----------------------------------------------------------------------------
// A paint gives the colour at a point; shapes are filled with a paint.

using Paint = std::function<RGBA(float x, float y)>;

namespace paint {

inline Paint Solid(RGBA c) {
  return [=](float, float) { return c; };
}
// From c0 at (x0, y0) to c1 at (x1, y1), clamped beyond the ends.
inline Paint Linear(float x0, float y0, RGBA c0, float x1, float y1, RGBA c1) {
  return [=](float x, float y) {
    float dx = x1 - x0, dy = y1 - y0, dd = dx * dx + dy * dy;
    float t = dd > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / dd, 0.f, 1.f) : 0.f;
    return RGBA::Mix(c0, c1, t);
  };
}
// Vertical shortcut: c0 at the top row y0, c1 at y1.
inline Paint Vertical(float y0, RGBA c0, float y1, RGBA c1) { return Linear(0, y0, c0, 0, y1, c1); }
// c0 at the centre to c1 at radius r.
inline Paint Radial(float cx, float cy, float r, RGBA c0, RGBA c1) {
  return [=](float x, float y) {
    float t = r > 0 ? std::clamp(sdf::Len(x - cx, y - cy) / r, 0.f, 1.f) : 1.f;
    return RGBA::Mix(c0, c1, t);
  };
}

}  // namespace paint

// --- canvas -----------------------------------------------------------------------------

enum class Blend {
  Normal,    // source over
  Add,       // lighten by adding (glows)
  Multiply,  // darken by multiplying (shading)
  Screen,    // soft lighten
  Erase,     // cut the shape's coverage out of what is there
  Inside,    // source over, but only where something is already drawn (keeps the alpha)
};

class Canvas {
 public:
  Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * size_t(height)) {}

  int Width() const { return w_; }
  int Height() const { return h_; }
  float Cx() const { return float(w_) * 0.5f; }
  float Cy() const { return float(h_) * 0.5f; }

  // Premultiplied storage, so blends and edges compose without dark fringes.
  struct Px {
    float r = 0, g = 0, b = 0, a = 0;
  };
  Px& At(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
  const Px& At(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
  // Straight colour of one pixel.
  RGBA Get(int x, int y) const {
    const Px& p = At(x, y);
    if (p.a <= 0) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
  }

  void Clear(RGBA c = {0, 0, 0, 0}) {
    for (auto& p : px_) p = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  }

  // Fills the shape with anti-aliased edges (one pixel wide). `feather` > 1 softens them.
  void Fill(const Sdf& shape, const Paint& p, Blend mode = Blend::Normal, float opacity = 1, float feather = 1) {
    Cover(
        [&](float x, float y) {
          float d = shape(x, y);
          return std::clamp(0.5f - d / feather, 0.f, 1.f);
        },
        p, mode, opacity);
  }
  void Fill(const Sdf& shape, RGBA c, Blend mode = Blend::Normal, float opacity = 1) {
    Fill(shape, paint::Solid(c), mode, opacity);
  }

  // An outline of `width` pixels centred on the shape's edge (inside = true: just inside).
  void Stroke(const Sdf& shape, float width, const Paint& p, bool inside = false, Blend mode = Blend::Normal) {
    float half = width * 0.5f;
    Fill([&](float x, float y) { return std::fabs(shape(x, y) + (inside ? half : 0.f)) - half; }, p, mode);
  }
  void Stroke(const Sdf& shape, float width, RGBA c, bool inside = false) {
    Stroke(shape, width, paint::Solid(c), inside);
  }

  // A soft shadow of the shape, moved by (dx, dy) and blurred over `blur` pixels, drawn
  // beneath what follows (paint it before the shape).
  void DropShadow(const Sdf& shape, float dx, float dy, float blur, RGBA c) {
    float b = std::max(blur, 0.5f);
    Cover(
        [&](float x, float y) {
          float d = shape(x - dx, y - dy);
          return 1.f - Smooth(-b, b, d);
        },
        paint::Solid(c), Blend::Normal, 1);
  }

  // An outer glow around the shape, fading over `radius` pixels (added light).
  void Glow(const Sdf& shape, float radius, RGBA c, Blend mode = Blend::Add) {
    Cover(
        [&](float x, float y) {
          float d = shape(x, y);
          if (d < 0) return 0.f;
          float t = 1.f - std::clamp(d / radius, 0.f, 1.f);
          return t * t;
        },
        paint::Solid(c), mode, 1);
  }

  // Bevel: a light rim inside the edge facing (lightX, lightY) (y down, so (0,-1) is light
  // from the top) and a dark rim on the far side, both `width` pixels deep.
  void Bevel(const Sdf& shape, float width, RGBA light, RGBA dark, float lightX = -0.5f, float lightY = -1.f) {
    float ll = sdf::Len(lightX, lightY);
    if (ll <= 0) return;
    lightX /= ll;
    lightY /= ll;
    auto facing = [&](float x, float y, float sign) {
      float d = shape(x, y);
      if (d > 0.5f || d < -width) return 0.f;
      const float e = 0.5f;
      float gx = shape(x + e, y) - shape(x - e, y), gy = shape(x, y + e) - shape(x, y - e);
      float gl = sdf::Len(gx, gy);
      if (gl <= 0) return 0.f;
      // The outward normal points against the light on the lit side.
      float f = -(gx * lightX + gy * lightY) / gl * sign;
      float depth = 1.f - std::clamp(-d / width, 0.f, 1.f);
      float edge = std::clamp(0.5f - d, 0.f, 1.f);
      return std::clamp(f, 0.f, 1.f) * depth * edge;
    };
    Cover([&](float x, float y) { return facing(x, y, 1.f); }, paint::Solid(light), Blend::Inside, 1);
    Cover([&](float x, float y) { return facing(x, y, -1.f); }, paint::Solid(dark), Blend::Inside, 1);
  }

  // A glossy highlight: the upper part of the shape shrunk by `inset`, fading downwards.
  void InnerHighlight(const Sdf& shape, float inset, RGBA c, float fromY, float toY) {
    Sdf inner = sdf::Offset(shape, -inset);
    Fill(inner, paint::Vertical(fromY, c, toY, c.WithAlpha(0)), Blend::Screen);
  }

  // Applies a coverage function (0..1 per pixel, sampled at pixel centres, 4x supersampled
  // where the edge passes) with a paint and a blend mode.
  void Cover(const std::function<float(float, float)>& coverage, const Paint& p, Blend mode, float opacity) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
        float cov = coverage(fx, fy);
        if (cov > 0.02f && cov < 0.98f) {
          // Edges of thin or sharp features: average four sub-samples for smooth curves.
          float s = 0;
          for (float oy : {-0.25f, 0.25f})
            for (float ox : {-0.25f, 0.25f}) s += coverage(fx + ox, fy + oy);
          cov = (cov + s) / 5.f;
        }
        cov *= opacity;
        if (cov <= 0) continue;
        BlendPixel(At(x, y), p(fx, fy), cov, mode);
      }
  }

  // Draws another canvas at (x, y) with source-over.
  void Draw(const Canvas& src, int x, int y, float opacity = 1) {
    for (int sy = 0; sy < src.h_; ++sy)
      for (int sx = 0; sx < src.w_; ++sx) {
        int dx = x + sx, dy = y + sy;
        if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) continue;
        const Px& s = src.At(sx, sy);
        Px& d = At(dx, dy);
        float k = 1 - s.a * opacity;
        d = {s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k, s.a * opacity + d.a * k};
      }
  }

  // Straight-alpha 8-bit RGBA rows, top row first (what PNG files hold).
  std::vector<std::uint8_t> ToRGBA8() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Px& p = px_[i];
      float a = std::clamp(p.a, 0.f, 1.f);
      float inv = a > 0 ? 1.f / a : 0.f;
      auto q = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
      out[i * 4 + 0] = q(p.r * inv);
      out[i * 4 + 1] = q(p.g * inv);
      out[i * 4 + 2] = q(p.b * inv);
      out[i * 4 + 3] = q(a);
    }
    return out;
  }

  static float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
  }

 private:
  static void BlendPixel(Px& d, RGBA s, float cov, Blend mode) {
    float sa = std::clamp(s.a * cov, 0.f, 1.f);
    float sr = s.r * sa, sg = s.g * sa, sb = s.b * sa;  // premultiplied source
    switch (mode) {
      case Blend::Normal: {
        float k = 1 - sa;
        d = {sr + d.r * k, sg + d.g * k, sb + d.b * k, sa + d.a * k};
        break;
      }
      case Blend::Inside: {
        float k = sa * d.a;  // source limited to what is there; alpha unchanged
        d.r = d.r * (1 - sa) + s.r * k;
        d.g = d.g * (1 - sa) + s.g * k;
        d.b = d.b * (1 - sa) + s.b * k;
        break;
      }
      case Blend::Add:
        d.r = std::min(d.r + sr, 1.f);
        d.g = std::min(d.g + sg, 1.f);
        d.b = std::min(d.b + sb, 1.f);
        d.a = std::min(std::max(d.a, sa), 1.f);
        d.r = std::min(d.r, d.a);
        d.g = std::min(d.g, d.a);
        d.b = std::min(d.b, d.a);
        break;
      case Blend::Multiply: {
        // Darkens the existing colour towards colour*existing, weighted by coverage.
        d.r = d.r * (1 - sa + sa * s.r);
        d.g = d.g * (1 - sa + sa * s.g);
        d.b = d.b * (1 - sa + sa * s.b);
        break;
      }
      case Blend::Screen: {
        // On premultiplied values: d + s*a_d - d*s (limited to the existing alpha).
        d.r = d.r + sa * (s.r * d.a - d.r * s.r);
        d.g = d.g + sa * (s.g * d.a - d.g * s.g);
        d.b = d.b + sa * (s.b * d.a - d.b * s.b);
        break;
      }
      case Blend::Erase: {
        float k = 1 - sa;
        d = {d.r * k, d.g * k, d.b * k, d.a * k};
        break;
      }
    }
  }

  int w_, h_;
  std::vector<Px> px_;
};
