// The shape page's bookkeeping: which shape at which size sits where, skyline packing, and
// the per-frame rewrite of shape quads into reads of the page.
#include "engine/render/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/HeapSort.h"

namespace engine {

namespace {

// One pixel around each box is drawn too (the shape's own outside), so filtering at the
// box's edge reads the shape and never a neighbour; one more keeps neighbours apart.
constexpr int kMargin = 1, kGap = 1;

std::uint64_t KeyOf(const RenderVertex& v, float w, float h) {
  std::uint32_t row = 0;
  std::memcpy(&row, &v.shape[0], sizeof row);
  // Quarter pixels: a size that wobbles by float noise keeps its box.
  auto q = [](float x) { return std::uint64_t(std::lround(x * 4.f)) & 0xFFFFu; };
  return (std::uint64_t(row) << 32) | (q(w) << 16) | q(h);
}

// A size that changes every frame (a tween) is kept at the next of twelve steps per
// doubling: 6 % apart at most, so a copy is never enlarged and shrinks by too little to blur.
// (A table, not exp2/log2: those would bring their code into the web build.)
constexpr float kSteps[12] = {1.f,        1.0594631f, 1.1224620f, 1.1892071f, 1.2599210f, 1.3348399f,
                              1.4142136f, 1.4983071f, 1.5874011f, 1.6817928f, 1.7817974f, 1.8877486f};
float Quantised(float x) {
  float p = 1.f;
  while (p * 2.f <= x) p *= 2.f;
  for (float k : kSteps)
    if (p * k >= x * 0.9999f) return p * k;
  return p * 2.f;
}

constexpr float kSteppedShare = 0.25f;

// Tells the stepped copies' keys from the exact sizes'.
constexpr std::uint64_t kSteppedKey = std::uint64_t(1) << 31 << 32;

}  // namespace

void ShapeCache::Empty() {
  entries_.clear();
  steppedArea_ = 0;
  skyline_.clear();
  if (cornerW_ > 0 && cornerH_ > 0) skyline_.push_back({0, std::min(cornerW_, size_), cornerH_});
  if (cornerW_ < size_) skyline_.push_back({std::max(cornerW_, 0), size_ - std::max(cornerW_, 0), 0});
}

void ShapeCache::Reset() {
  Empty();
  seen_.clear();
  seenBefore_.clear();
  clear_ = true;
  full_ = false;
  frame_ = 0;
  lastFull_ = -1000;
}

// Skyline packing, lowest place first (then leftmost): shapes of very different heights
// share the page without the rows a shelf per height would leave empty.
bool ShapeCache::Allocate(float w, float h, Entry& out) {
  const int bw = int(std::ceil(w)) + 2 * kMargin + kGap, bh = int(std::ceil(h)) + 2 * kMargin + kGap;
  if (bw > size_ || bh > size_) return false;
  int bestX = -1, bestTop = size_, bestSpan = -1;
  for (size_t i = 0; i < skyline_.size(); ++i) {
    const int x = skyline_[i].x;
    if (x + bw > size_) break;
    int top = 0;
    for (size_t k = i; k < skyline_.size() && skyline_[k].x < x + bw; ++k)
      top = std::max(top, skyline_[k].top);
    if (top + bh <= size_ && top < bestTop) {
      bestTop = top;
      bestX = x;
      bestSpan = int(i);
    }
  }
  if (bestSpan < 0) return false;
  // The new span over [bestX, bestX + bw); spans it covers whole go, one it covers in part
  // keeps its right end.
  auto first = skyline_.begin() + bestSpan, last = first;
  while (last != skyline_.end() && last->x + last->width <= bestX + bw) ++last;
  if (last != skyline_.end() && last->x < bestX + bw) {
    last->width -= bestX + bw - last->x;
    last->x = bestX + bw;
  }
  first = skyline_.erase(first, last);
  first = skyline_.insert(first, {bestX, bw, bestTop + bh});
  // Neighbours at the same height become one span.
  for (size_t i = 0; i + 1 < skyline_.size();) {
    if (skyline_[i].top == skyline_[i + 1].top) {
      skyline_[i].width += skyline_[i + 1].width;
      skyline_.erase(skyline_.begin() + long(i) + 1);
    } else {
      ++i;
    }
  }
  out = {float(bestX + kMargin), float(bestTop + kMargin), w, h};
  return true;
}

void ShapeCache::Plan(std::vector<RenderVertex>& frame, std::vector<RenderVertex>& fill) {
  if (full_) {
    // Emptied between frames, never during one: this frame's quads may read any entry.
    Empty();
    clear_ = true;
    full_ = false;
  }
  // The first frame keeps everything it shows at once: filling a shape once and drawing
  // it plainly costs less than drawing each of its copies (64 wells) by the shader.
  const bool first = ++frame_ == 1;
  std::swap(seen_, seenBefore_);
  seen_.clear();
  // The tween kill sorts keys of the same type with the same order: one sort in the web build.
  HeapSort(seenBefore_, std::less<std::uint64_t>());
  const float inv = 1.f / float(size_);
  for (size_t q = 0; q + 3 < frame.size(); q += 4) {
    RenderVertex* v = &frame[q];
    if (v[0].params[3] != float(kShapeMode)) continue;
    float w = v[0].shape[1], h = v[0].shape[2];
    if (!(w >= 1.f && h >= 1.f)) continue;
    std::uint64_t key = KeyOf(v[0], w, h);
    seen_.push_back(key);
    auto it = entries_.find(key);
    float grow = 1.f;  // the kept copy's size over the drawn one
    bool stepped = false;
    if (it == entries_.end() && !first && !std::binary_search(seenBefore_.begin(), seenBefore_.end(), key)) {
      // New at this size: read from a copy one step up, kept at its own exact size once
      // the size holds for a frame.
      stepped = true;
      const float qw = Quantised(w), qh = Quantised(h);
      grow = std::min(qw / w, qh / h);
      w = qw;
      h = qh;
      key = KeyOf(v[0], w, h) | kSteppedKey;
      it = entries_.find(key);
    }
    if (it == entries_.end()) {
      const float f = std::min(1.f, float(maxSide_) / std::max(w, h));
      // A big shape growing leaves a copy at every step: those may take only a share of the
      // page, or the shapes that come to rest would find it full.
      const float area = (w * f + 3) * (h * f + 3);
      if (stepped && steppedArea_ + area > kSteppedShare * float(size_) * float(size_)) continue;
      Entry e;
      if (!Allocate(w * f, h * f, e)) {
        // Full: the page starts over with the next frame, which keeps what this one shows;
        // filling up again soon after means the screen needs more than a page: what does
        // not fit is drawn by the shader until the page is emptied again, at most once in
        // 30 frames (shapes of screens gone by would otherwise hold it for good).
        if (frame_ - lastFull_ > 30) {
          full_ = true;
          lastFull_ = frame_;
        }
        continue;
      }
      it = entries_.emplace(key, e).first;
      if (stepped) steppedArea_ += area;
      // The fill: the same shape at its kept size, untinted, reaching kMargin pixels past
      // its box on every side.
      const float mx = float(kMargin) / e.w, my = float(kMargin) / e.h;
      for (int i = 0; i < 4; ++i) {
        RenderVertex u = v[i];
        const float lx = u.localX < 0.5f ? -mx : 1.f + mx, ly = u.localY < 0.5f ? -my : 1.f + my;
        u.localX = lx;
        u.localY = ly;
        u.x = e.x + lx * e.w;
        u.y = e.y + ly * e.h;
        std::fill(u.color, u.color + 4, std::uint8_t(255));
        u.params[0] = u.params[1] = u.params[2] = 0;
        u.shape[1] = e.w;
        u.shape[2] = e.h;
        u.shape[3] *= f * grow;
        fill.push_back(u);
      }
    }
    const Entry& e = it->second;
    for (int i = 0; i < 4; ++i) {
      v[i].params[3] = float(kCachedMode);
      v[i].u = (e.x + v[i].localX * e.w) * inv;
      v[i].v = (e.y + v[i].localY * e.h) * inv;
    }
  }
}

}  // namespace engine
