// Shape sprites drawn once into a texture at the size they are shown, then drawn from it as
// plain textured quads: the many-layer shape shader runs per pixel only when a shape first
// appears at a new size, not every frame (software GL and weak phone GPUs are slow at it).
// This is the bookkeeping, with no GL: the renderer owns the texture and draws the fills.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class ShapeCache {
 public:
  // A square page of `size` pixels; shapes longer than `maxSide` are kept scaled down to it
  // (backdrops: soft gradients that lose nothing). The bottom-left corner of `cornerW` x
  // `cornerH` pixels is someone else's: never given out, never emptied.
  explicit ShapeCache(int size = 2048, int maxSide = 1024, int cornerW = 0, int cornerH = 0)
      : size_(size), maxSide_(maxSide), cornerW_(cornerW), cornerH_(cornerH) {
    Empty();
  }

  // Rewrites the frame's shape quads that are kept to read the page (kCachedMode), and adds
  // to `fill` the quads that draw the shapes to keep from this frame on, in page pixels (a
  // GL framebuffer's rows: y up). The first frame keeps all it shows; later, a shape is kept
  // at its own size once it has been drawn at that size in the previous frame, and a shape
  // new at its size (a tween) is read from a copy kept at the next of a few fixed sizes
  // above it, scaled down, while such copies take no more than a quarter of the page (else it
  // is drawn by the shader as it is). A full page is emptied before the next frame and filled again
  // with what that frame shows.
  void Plan(std::vector<RenderVertex>& frame, std::vector<RenderVertex>& fill);
  // True once after the page was emptied: the renderer clears it before the next fill.
  bool TakeClear() {
    bool c = clear_;
    clear_ = false;
    return c;
  }
  void Reset();
  int Size() const { return size_; }
  int CornerWidth() const { return cornerW_; }
  int CornerHeight() const { return cornerH_; }
  int Entries() const { return int(entries_.size()); }

 private:
  struct Entry {
    float x, y, w, h;  // the shape's box on the page, pixels
  };
  // The skyline: the page's filled height over each run of columns, left to right.
  struct Span {
    int x, width, top;
  };
  bool Allocate(float w, float h, Entry& out);
  void Empty();  // no entries: the corner alone

  int size_, maxSide_, cornerW_, cornerH_;
  float steppedArea_ = 0;                   // page pixels taken by copies a step above a drawn size
  std::map<std::uint64_t, Entry> entries_;  // a few hundred: a tree is smaller code than a hash
  std::vector<Span> skyline_;
  std::vector<std::uint64_t> seen_, seenBefore_;  // shapes drawn live this frame / the last
  bool clear_ = true;
  bool full_ = false;
  long frame_ = 0, lastFull_ = -1000;  // the last frame that had the page emptied
};

}  // namespace engine
