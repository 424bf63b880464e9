// One batched sprite renderer on OpenGL ES 2 / WebGL 1 for every target.
// Each frame: collect every visible SpriteRenderer, TextLabel and ParticleEmitter, sort by
// (sortingLayer, sortingOrder, scene order), build one vertex array and draw it: sprites,
// glyphs and kept shapes read one page (the atlas and the font sit in its corner, kept shapes
// in the rest), so a call breaks only where a shape is left to the shape layers' program
// (plus one into the shape page when shapes are new there). What opaque shapes drawn later
// hide is left out (Occlusion).
// Colours are premultiplied from the atlas to the blend.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;

// What a quad draws from (params[3]). kCachedMode: a shape read back from the shape page
// (ShapeCache), set by Draw only.
enum RenderMode : int { kAtlasMode = 0, kTextMode = 1, kShapeMode = 2, kCachedMode = 3 };

struct RenderVertex {
  float x, y;               // world
  float u, v;               // page texture coordinates
  float localX, localY;     // 0..1 across the quad, (0, 0) at the bottom-left (the shine)
  std::uint8_t color[4];    // premultiplied tint x group opacity
  // Sprites: greyscale, shine, shineTime, mode.  Text: edge value, edge half-width, 0, mode.
  float params[4];
  // Shapes: style row (texture v), quad width and height in screen pixels, screen pixels
  // per design pixel; and the style's head (its first three texels: geometry and layer
  // switches, gradient top, gradient bottom) so plain areas read no texel at all.
  float shape[4];
  std::uint8_t shapeHead[12];
};

struct RenderBatch {
  int firstQuad;
  int quadCount;
};

class Renderer {
 public:
  // Needs a current GL context. Loads the atlas and the font from assetsDir.
  bool Init(const std::string& assetsDir);
  void Shutdown();
  void Resize(int widthPixels, int heightPixels);
  // Collects visible sprites, labels and particles, sorts and draws them in batches.
  void Draw(Scene& scene);
  // Builds the vertex batches without touching GL (benchmarks, tests).
  void BuildBatches(Scene& scene);
  // Reads the last drawn frame as RGBA rows, top row first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  bool WritePng(const std::string& path);
  int DrawCalls() const { return drawCalls_; }
  // Shapes kept on the shape page and drawn from it (on by default); off draws every shape
  // by the shader every frame. ShapePageEntries: how many shape sizes the page holds.
  void SetShapeCache(bool on);
  int ShapePageEntries() const;
  // What opaque shapes hide is left out of the drawn frame (on by default; the pixels are
  // the same either way). HiddenPixels: screen pixels the last drawn frame left out.
  void SetOcclusion(bool on);
  double HiddenPixels() const;
  // A frame whose quads, view and background equal the last drawn one's is not drawn again
  // (off by default: only a target whose shown frame stays put without a redraw, as a WebGL
  // canvas does, may turn it on; a swapped double buffer would show a stale frame).
  void SetSkipUnchanged(bool on);
  long FramesDrawn() const;
  int QuadCount() const { return quads_; }

  // What the last BuildBatches produced: four vertices per quad, in draw order.
  const std::vector<RenderVertex>& Vertices() const;
  const std::vector<RenderBatch>& Batches() const;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

 private:
  int drawCalls_ = 0;
  int quads_ = 0;
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace engine
