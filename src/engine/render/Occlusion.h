// Leaves out what an opaque shape drawn later hides. A frame costs a phone's GPU (and a
// software rasterizer far more) about the pixels it covers, and much of a screen lies under
// opaque panels, boards and cells: the background under the board, the board under its
// wells, a well under its cell, a whole screen under a popup's panel. A quad wholly hidden
// is dropped; a big one partly hidden is cut into the rectangles that still show. What
// reaches the screen is the same to the bit: an opaque pixel drawn over replaces whatever
// was under it.
#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Occlusion {
 public:
  // Rewrites `quads` (four vertices each, in draw order, page coordinates already set).
  // `view`: the screen's left, bottom, right and top in world units; `pixelsPerUnit`: screen
  // pixels per world unit; `pageSize`: the shape page's side in texels (how far a kept
  // shape's filtering reaches). A quad cut anyway is also cut to the screen.
  void Cull(std::vector<RenderVertex>& quads, const float view[4], float pixelsPerUnit, float pageSize);
  // Screen pixels the last Cull left out of `drawn`, what it returned (the quads' areas on
  // the screen before less after).
  double HiddenPixels(const std::vector<RenderVertex>& drawn) const;

 private:
  struct Rect {
    float x0, y0, x1, y1;  // world units, y up
  };
  // The part of a shape quad that is opaque whatever lies under it, if it has one.
  static bool OpaqueCore(const RenderVertex* v, float pixelsPerUnit, float pageSize, Rect& out);

  static constexpr int kMaxPieces = 160;  // a board under its 64 wells takes about 80
  std::vector<Rect> covers_;
  Rect pieces_[kMaxPieces + 4], next_[kMaxPieces + 4];
  std::vector<RenderVertex> out_;
  float view_[4] = {}, pixelsPerUnit_ = 1;
};

}  // namespace engine
