// Hidden-surface removal for a sorted list of quads: walked from the last drawn to the first,
// each opaque shape leaves a cover (its body less a margin for its soft edge and its filtering),
// and each quad before it is cut against the covers of everything drawn after it.
#include "engine/render/Occlusion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A cut adds up to three quads, each costing about as much as a few hundred pixels: a cover
// hiding less of a piece than this many screen pixels is not worth one.
constexpr float kMinCutPixels = 2048.f;

// Corners as the renderer lays them out: bottom-left, bottom-right, top-right, top-left. An
// unturned quad's corners share their coordinates exactly (a zero turn adds zeros).
bool AxisAligned(const RenderVertex* v) {
  return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x && v[0].x != v[1].x &&
         v[0].y != v[3].y;
}

bool Overlap(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

// The quad's attributes at world point (x, y): they are affine across an unturned quad.
RenderVertex At(const RenderVertex* v, float x, float y) {
  const float s = (x - v[0].x) / (v[1].x - v[0].x), t = (y - v[0].y) / (v[3].y - v[0].y);
  RenderVertex r = v[0];
  auto mix = [&](float a, float b, float c) { return a + s * (b - a) + t * (c - a); };
  r.x = x;
  r.y = y;
  r.u = mix(v[0].u, v[1].u, v[3].u);
  r.v = mix(v[0].v, v[1].v, v[3].v);
  r.localX = mix(v[0].localX, v[1].localX, v[3].localX);
  r.localY = mix(v[0].localY, v[1].localY, v[3].localY);
  return r;
}

// A page copy is filtered over a texel, which may be more than a screen pixel; a drawn
// edge is soft over one more. Screen pixels.
float EdgeReach(const RenderVertex* v, float pageSize) {
  if (v[0].params[3] != float(kCachedMode)) return 1.5f;
  const float tw = std::fabs(v[1].u - v[0].u) * pageSize, th = std::fabs(v[3].v - v[0].v) * pageSize;
  if (!(tw > 0 && th > 0)) return 1e9f;
  return 1.5f * std::max(1.f, std::max(v[0].shape[1] / tw, v[0].shape[2] / th)) + 1;
}

bool IsShape(const RenderVertex* v) {
  return v[0].params[3] == float(kShapeMode) || v[0].params[3] == float(kCachedMode);
}

// Layer switches in the style's head (its first texel's third and fourth bytes).
constexpr std::uint8_t kRibbon = 1;  // the first
constexpr std::uint8_t kRing = 2;    // the second

}  // namespace

bool Occlusion::OpaqueCore(const RenderVertex* v, float pixelsPerUnit, float pageSize, Rect& out) {
  if (!IsShape(v) || !AxisAligned(v)) return false;
  const std::uint8_t* head = v[0].shapeHead;
  // An opaque tint over a box whose body is opaque at both ends of its gradient: every layer
  // over the body keeps it opaque. Ribbons and rings have see-through parts inside the box.
  if (v[0].color[3] != 255 || head[7] != 255 || head[11] != 255) return false;
  if ((head[2] & kRibbon) || (head[3] & kRing)) return false;
  const float w = v[0].shape[1], h = v[0].shape[2], s = v[0].shape[3];
  const float inset = float(head[0]) * 0.5f * s;
  if (w <= 2 * inset || h <= 2 * inset) return false;
  const float radius = head[1] > 254 ? 1e4f : float(head[1]) * 0.5f * s;
  const float r = std::min(radius, std::min(w - 2 * inset, h - 2 * inset) * 0.5f);
  // Inside the rounded corners: the corner arc's point on the diagonal.
  const float in = (inset + r * (1 - 0.70710678f) + EdgeReach(v, pageSize)) / pixelsPerUnit;
  const float x0 = std::min(v[0].x, v[1].x), x1 = std::max(v[0].x, v[1].x);
  const float y0 = std::min(v[0].y, v[3].y), y1 = std::max(v[0].y, v[3].y);
  out = {x0 + in, y0 + in, x1 - in, y1 - in};
  return out.x0 < out.x1 && out.y0 < out.y1;
}

void Occlusion::Cull(std::vector<RenderVertex>& quads, const float view[4], float pixelsPerUnit,
                     float pageSize) {
  covers_.clear();
  out_.clear();
  const float px2 = pixelsPerUnit * pixelsPerUnit;  // screen pixels per square unit
  const auto area = [](const Rect& r) { return (r.x1 - r.x0) * (r.y1 - r.y0); };
  // Back to front: each quad meets the covers of all drawn after it. Its pieces go out in
  // reverse, and the whole is turned round at the end.
  for (size_t q = quads.size() / 4; q-- > 0;) {
    const RenderVertex* v = &quads[q * 4];
    Rect core{};
    const bool opaque = OpaqueCore(v, pixelsPerUnit, pageSize, core);
    Rect box{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < 4; ++i) {
      box.x0 = std::min(box.x0, v[i].x), box.x1 = std::max(box.x1, v[i].x);
      box.y0 = std::min(box.y0, v[i].y), box.y1 = std::max(box.y1, v[i].y);
    }
    const bool aligned = AxisAligned(v);
    // Off the screen nothing shows: cuts start from what may.
    const Rect shows{std::max(box.x0, view[0]), std::max(box.y0, view[1]), std::min(box.x1, view[2]),
                     std::min(box.y1, view[3])};
    bool cut = false;
    int n = 0;
    if (shows.x0 < shows.x1 && shows.y0 < shows.y1) pieces_[n++] = shows;
    for (size_t k = 0; k < covers_.size() && n > 0; ++k) {
      const Rect c = covers_[k];
      if (!Overlap(shows.x0, shows.x1, c.x0, c.x1) || !Overlap(shows.y0, shows.y1, c.y0, c.y1)) continue;
      int m = 0;
      for (int i = 0; i < n; ++i) {
        const Rect p = pieces_[i];
        const Rect o{std::max(p.x0, c.x0), std::max(p.y0, c.y0), std::min(p.x1, c.x1), std::min(p.y1, c.y1)};
        const bool whole = o.x0 == p.x0 && o.y0 == p.y0 && o.x1 == p.x1 && o.y1 == p.y1;
        // A turned quad is left out only when one cover hides it whole.
        if (o.x0 >= o.x1 || o.y0 >= o.y1 || (!aligned && !whole) ||
            (!whole && (area(o) * px2 < kMinCutPixels || n + m + 3 > kMaxPieces))) {
          next_[m++] = p;
          continue;
        }
        cut = true;
        if (whole) continue;
        // What shows: the bands above and below the cover, and beside it between them.
        if (p.y1 > o.y1) next_[m++] = {p.x0, o.y1, p.x1, p.y1};
        if (p.y0 < o.y0) next_[m++] = {p.x0, p.y0, p.x1, o.y0};
        if (p.x0 < o.x0) next_[m++] = {p.x0, o.y0, o.x0, o.y1};
        if (p.x1 > o.x1) next_[m++] = {o.x1, o.y0, p.x1, o.y1};
      }
      std::copy(next_, next_ + m, pieces_);
      n = m;
    }
    if (!cut && n > 0) {
      for (int i = 0; i < 4; ++i) out_.push_back(v[i]);  // untouched: the quad as it was built
    } else {
      for (int i = 0; i < n; ++i) {
        const Rect& p = pieces_[i];
        const float xs[4] = {p.x0, p.x1, p.x1, p.x0}, ys[4] = {p.y0, p.y0, p.y1, p.y1};
        for (int k = 0; k < 4; ++k) out_.push_back(At(v, xs[k], ys[k]));
      }
    }
    if (opaque) covers_.push_back(core);
  }
  for (size_t i = 0, j = out_.size() / 4; i + 1 < j; ++i, --j)
    for (size_t k = 0; k < 4; ++k) std::swap(out_[i * 4 + k], out_[j * 4 - 4 + k]);
  quads.swap(out_);
  std::copy(view, view + 4, view_);
  pixelsPerUnit_ = pixelsPerUnit;
}

double Occlusion::HiddenPixels(const std::vector<RenderVertex>& drawn) const {
  // What came in less what went out (out_ keeps what came in), on the screen.
  auto shown = [&](const std::vector<RenderVertex>& quads) {
    double a = 0;
    for (size_t q = 0; q + 3 < quads.size(); q += 4) {
      const RenderVertex* v = &quads[q];
      if (!AxisAligned(v)) {
        a += std::fabs(double(v[1].x - v[0].x) * (v[3].y - v[0].y) -
                       double(v[1].y - v[0].y) * (v[3].x - v[0].x));
        continue;
      }
      const double x0 = std::max(std::min(v[0].x, v[2].x), view_[0]),
                   x1 = std::min(std::max(v[0].x, v[2].x), view_[2]);
      const double y0 = std::max(std::min(v[0].y, v[2].y), view_[1]),
                   y1 = std::min(std::max(v[0].y, v[2].y), view_[3]);
      if (x0 < x1 && y0 < y1) a += (x1 - x0) * (y1 - y0);
    }
    return a;
  };
  return (shown(out_) - shown(drawn)) * double(pixelsPerUnit_) * double(pixelsPerUnit_);
}

}  // namespace engine
