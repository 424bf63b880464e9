// Folds a screen-wide dim into what lies under it. A popup's dim is a translucent quad over
// the whole screen: drawing it costs a screen of blended pixels. Over an opaque frame the dim
// is one map of every colour under it, c -> c * (1 - a) + dim * a, and that map goes through
// premultiplied blending layer by layer: each quad under the dim drawn as rgb * k + A * alpha
// (k = 1 - a, A = the dim's premultiplied colour), and the clear colour the same way, gives
// the dimmed frame without the dim. Dims over dims compose into one such map.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class DimFold {
 public:
  // One map: rgb' = rgb * keep + add * alpha.
  struct Fade {
    float add[3] = {0, 0, 0};
    float keep = 1;
  };
  static constexpr int kMaxFolds = 4;

  // Takes the dims out of `quads` (four vertices each, in draw order, atlas coordinates not
  // yet moved to the page: each dim is left as a point) and marks each quad with the map of
  // the dims over it (RenderVertex::fold);
  // `clear` becomes the clear colour seen through the lowest. A dim is an unturned atlas quad
  // of one texel colour over the whole `view` (left, bottom, right, top), with no greyscale
  // or shine. Nothing folds over a see-through clear colour. `texels`: the atlas page,
  // premultiplied RGBA rows, top first.
  void Apply(std::vector<RenderVertex>& quads, const float view[4], Color& clear,
             const std::vector<std::uint8_t>& texels, int pageW, int pageH);
  // Map i (0: none) of the last Apply.
  const Fade& FadeOf(int i) const { return fades_[i]; }
  int Folded() const { return folded_; }

 private:
  Fade fades_[kMaxFolds + 1];
  int folded_ = 0;
};

}  // namespace engine
