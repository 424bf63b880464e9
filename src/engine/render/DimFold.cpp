// Screen-wide dims folded into the quads under them: walked from the last drawn quad to the
// first, each dim met composes its map onto those of the dims above it.
#include "engine/render/DimFold.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// An unturned quad over the whole view.
bool CoversView(const RenderVertex* v, const float view[4]) {
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
  const float x0 = std::min(v[0].x, v[1].x), x1 = std::max(v[0].x, v[1].x);
  const float y0 = std::min(v[0].y, v[3].y), y1 = std::max(v[0].y, v[3].y);
  return x0 < x1 && y0 < y1 && x0 <= view[0] && y0 <= view[1] && x1 >= view[2] && y1 >= view[3];
}

// The one premultiplied colour of every texel a quad reads, if there is one (with linear
// filtering, the texels below and above each corner's coordinates too: the atlas repeats a
// sprite's edge around it).
bool OneTexel(const RenderVertex* v, const std::vector<std::uint8_t>& texels, int w, int h,
              std::uint8_t out[4]) {
  if (w <= 0 || h <= 0 || texels.size() < size_t(w) * size_t(h) * 4) return false;
  const auto texel = [](float t, int n) {
    return std::clamp(int(std::floor(t * float(n) - 0.5f)), 0, n - 1);
  };
  const int x0 = texel(std::min(v[0].u, v[1].u), w),
            x1 = std::min(texel(std::max(v[0].u, v[1].u), w) + 1, w - 1);
  const int y0 = texel(std::min(v[0].v, v[3].v), h),
            y1 = std::min(texel(std::max(v[0].v, v[3].v), h) + 1, h - 1);
  if ((x1 - x0) * (y1 - y0) > 64 * 64) return false;  // a picture, not a swatch
  const auto at = [&](int x, int y) { return &texels[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
  std::memcpy(out, at(x0, y0), 4);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (std::memcmp(out, at(x, y), 4) != 0) return false;
  return true;
}

}  // namespace

void DimFold::Apply(std::vector<RenderVertex>& quads, const float view[4], Color& clear,
                    const std::vector<std::uint8_t>& texels, int pageW, int pageH) {
  folded_ = 0;
  if (clear.a != 1.f) return;
  Fade fade;  // the map of every dim over the quad being walked
  for (size_t q = quads.size() / 4; q-- > 0;) {
    RenderVertex* v = &quads[q * 4];
    std::uint8_t texel[4];
    if (folded_ < kMaxFolds && v[0].params[3] == float(kAtlasMode) && v[0].params[0] == 0 &&
        v[0].params[1] == 0 && CoversView(v, view) && OneTexel(v, texels, pageW, pageH, texel)) {
      // This dim's own map, then the ones above it: keep' = keep * k, add' = keep * A + add.
      const float a = float(texel[3]) * float(v[0].color[3]) / (255.f * 255.f);
      for (int c = 0; c < 3; ++c)
        fade.add[c] += fade.keep * float(texel[c]) * float(v[0].color[c]) / (255.f * 255.f);
      fade.keep *= 1 - a;
      fades_[++folded_] = fade;
      // Left as a point: nothing of it is drawn (and Occlusion drops it).
      for (int i = 1; i < 4; ++i) v[i].x = v[0].x, v[i].y = v[0].y;
      continue;
    }
    for (int i = 0; i < 4; ++i) v[i].fold = std::uint8_t(folded_);
  }
  clear = {clear.r * fade.keep + fade.add[0], clear.g * fade.keep + fade.add[1],
           clear.b * fade.keep + fade.add[2], 1};
}

}  // namespace engine
