// Leaving out what opaque shapes hide: which quads go or are cut, what never hides anything,
// and a real frame drawn both ways to the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Occlusion.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "DrawnBothWays.h"

using namespace engine;

namespace {

// A quad over [x0, x1] x [y0, y1] (world units; 1 pixel each below), corners in the renderer's
// order, its texture coordinates spanning 0..1.
struct QuadSpec {
  float x0, y0, x1, y1;
  bool shape = false;        // an opaque box shape (radius 4 design pixels), kept
  std::uint8_t alpha = 255;  // the tint's
  std::uint8_t bodyAlpha = 255;
  std::uint8_t flagsA = 0, flagsB = 0;
  float turn = 0;  // degrees about the quad's centre
};

void Add(std::vector<RenderVertex>& out, const QuadSpec& s) {
  const float lx[4] = {0, 1, 1, 0}, ly[4] = {0, 0, 1, 1};
  const float cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
  const float c = std::cos(s.turn * 3.14159265f / 180), sn = std::sin(s.turn * 3.14159265f / 180);
  for (int i = 0; i < 4; ++i) {
    RenderVertex v{};
    const float x = s.x0 + lx[i] * (s.x1 - s.x0) - cx, y = s.y0 + ly[i] * (s.y1 - s.y0) - cy;
    v.x = s.turn != 0 ? cx + c * x - sn * y : s.x0 + lx[i] * (s.x1 - s.x0);
    v.y = s.turn != 0 ? cy + sn * x + c * y : s.y0 + ly[i] * (s.y1 - s.y0);
    v.u = v.localX = lx[i];
    v.v = v.localY = ly[i];
    v.color[0] = v.color[1] = v.color[2] = s.alpha;
    v.color[3] = s.alpha;
    v.params[3] = float(s.shape ? kCachedMode : kAtlasMode);
    if (s.shape) {
      // Kept at its own size on a page as many texels wide as the quad.
      v.u = v.localX * (s.x1 - s.x0) / 1024.f;
      v.v = v.localY * (s.y1 - s.y0) / 1024.f;
      v.shape[1] = s.x1 - s.x0;
      v.shape[2] = s.y1 - s.y0;
      v.shape[3] = 1;
      const std::uint8_t head[12] = {4,   8,           s.flagsA, s.flagsB, 90, 90,
                                     200, s.bodyAlpha, 20,       20,       90, s.bodyAlpha};
      std::copy(head, head + 12, v.shapeHead);
    }
    out.push_back(v);
  }
}

const float kScreen[4] = {-1000, -1000, 1000, 1000};

double Area(const std::vector<RenderVertex>& quads) {
  double a = 0;
  for (size_t q = 0; q + 3 < quads.size(); q += 4)
    a += std::fabs(double(quads[q + 1].x - quads[q].x) * double(quads[q + 3].y - quads[q].y));
  return a;
}

}  // namespace

// A quad under an opaque shape drawn after it goes; a big one partly under is cut to what
// shows, its texture following the cut; what is drawn after a shape, or beside it, stays.
TEST(Occlusion, HiddenQuadsGoAndPartlyHiddenOnesAreCut) {
  std::vector<RenderVertex> quads;
  Add(quads, {0, 0, 400, 400});                                 // a backdrop, partly under the panel
  Add(quads, {150, 150, 200, 200});                             // a sprite wholly under it
  Add(quads, {250, 250, 280, 280, false, 255, 255, 0, 0, 45});  // a turned one wholly under it
  Add(quads, {100, 100, 340, 340, true});                       // the panel
  Add(quads, {150, 150, 200, 200});                             // a sprite over the panel
  Add(quads, {95, 95, 130, 130});                               // over its soft edge: too small to cut
  Occlusion occlusion;
  occlusion.Cull(quads, kScreen, 1, 1024);

  // The core: the box inset 2 + 4 * 0.29 + the filtering margin 2.5 on every side.
  const double core = std::pow(240 - 2 * (2 + 4 * (1 - 0.70710678) + 2.5), 2);
  EXPECT_NEAR(occlusion.HiddenPixels(quads), core + 50 * 50 + 30 * 30, 1);
  EXPECT_NEAR(Area(quads), 400 * 400 - core + 240 * 240 + 50 * 50 + 35 * 35, 1);
  // The backdrop's pieces come first, each reading the texture where the whole did.
  size_t q = 0;
  for (; q + 3 < quads.size() && quads[q].params[3] == float(kAtlasMode) && quads[q + 1].x - quads[q].x != 50;
       q += 4)
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(quads[q + i].u, quads[q + i].x / 400) << "piece " << q / 4;
      EXPECT_FLOAT_EQ(quads[q + i].localY, quads[q + i].y / 400) << "piece " << q / 4;
    }
  EXPECT_EQ(q / 4, 4u) << "above, below, left and right of the core";
  ASSERT_EQ(quads.size(), (4 + 3) * 4u);
  EXPECT_EQ(quads[q].params[3], float(kCachedMode)) << "then the panel, whole";
  EXPECT_EQ(quads[q + 4].x, 150) << "then what is drawn over it";
}

// Off the screen nothing shows: a quad that is not cut anyway keeps its whole, one wholly
// off the screen goes.
TEST(Occlusion, AQuadOffTheScreenGoes) {
  std::vector<RenderVertex> quads;
  Add(quads, {-1300, 0, 300, 100});  // half off the screen
  Add(quads, {1200, 0, 1300, 100});  // wholly off it
  Occlusion occlusion;
  occlusion.Cull(quads, kScreen, 1, 1024);
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].x, -1300) << "whole";
}

// What never hides what is under it: see-through tints and bodies, rings and ribbons, a
// turned shape, and a shape drawn before the quad.
TEST(Occlusion, WhatIsNotOpaqueOrComesFirstHidesNothing) {
  struct Case {
    const char* what;
    QuadSpec cover;
  };
  const std::vector<Case> cases = {
      {"a see-through tint", {0, 0, 100, 100, true, 254}},
      {"a see-through body", {0, 0, 100, 100, true, 255, 200}},
      {"a ribbon", {0, 0, 100, 100, true, 255, 255, 1}},
      {"a ring", {0, 0, 100, 100, true, 255, 255, 0, 2}},
      {"a turned shape", {0, 0, 100, 100, true, 255, 255, 0, 0, 10}},
      {"a sprite", {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    std::vector<RenderVertex> quads;
    Add(quads, {40, 40, 60, 60});
    Add(quads, c.cover);
    Occlusion occlusion;
    occlusion.Cull(quads, kScreen, 1, 1024);
    EXPECT_EQ(quads.size(), 8u) << c.what;
    EXPECT_EQ(occlusion.HiddenPixels(quads), 0) << c.what;
  }
  std::vector<RenderVertex> quads;
  Add(quads, {0, 0, 100, 100, true});
  Add(quads, {40, 40, 60, 60});
  Occlusion occlusion;
  occlusion.Cull(quads, kScreen, 1, 1024);
  EXPECT_EQ(quads.size(), 8u) << "drawn after the shape";
}

// A screen of the real kinds, drawn with and without: a full-screen shape, sprites and text
// under an opaque panel and across its edge, a half-faded panel and a turned one over it all,
// and a sprite over the panel. The same pixels (within the rasterizer's rounding), with most
// of the panel's area left out.
TEST(Occlusion, AFrameDrawnWithoutWhatIsHiddenLooksTheSame) {
  ASSERT_TRUE(Atlas::LoadFromMemory(R"({
    "backdrop": {"w": 64, "h": 64, "ppu": 8, "shape": {"top": "#203060FF", "bottom": "#603020FF"}},
    "panel": {"w": 100, "h": 100, "ppu": 25, "shape": {"inset": 6, "radius": 20, "top": "#E0E0F0FF", "bottom": "#4050A0FF",
              "outline": "#FFFFFFFF", "outlineWidth": 2, "shadow": "#00000080", "shadowY": 3, "shadowBlur": 3}},
    "white": {"x": 0, "y": 0, "w": 2, "h": 2, "ppu": 2}
  })",
                                    [] {
                                      std::vector<std::uint8_t> png;
                                      EXPECT_TRUE(
                                          image::ReadFile(std::string(BP_ASSETS_DIR) + "/atlas.png", png));
                                      return png;
                                    }()));
  Scene::Register("OcclusionFrame", [](Scene& s) {
    auto* cam = s.CreateNode("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 4;
    auto sprite = [&](const char* name, const char* art, Vec3 at, Vec2 size, int order,
                      Color c = Color::White()) {
      Node* n = s.CreateNode(name);
      n->SetPosition(at);
      auto* sr = n->AddComponent<SpriteRenderer>();
      sr->SetSprite(art);
      sr->size = size;
      sr->sortingOrder = order;
      sr->color = c;
      return n;
    };
    sprite("Backdrop", "backdrop", {0, 0, 0}, {8, 8}, 0);
    sprite("Under", "white", {0.3f, 0.2f, 0}, {1, 1}, 1, Color(1, 0, 0, 1));
    sprite("Across", "white", {1.6f, -1.4f, 0}, {1.5f, 1.5f}, 1, Color(0, 1, 0, 1));
    Node* label = s.CreateNode("Label");
    label->SetPosition({-0.5f, 1.0f, 0});
    auto* tl = label->AddComponent<TextLabel>();
    tl->text = "HIDDEN";
    tl->fontSize = 0.5f;
    tl->sortingOrder = 1;
    sprite("Panel", "panel", {0.013f, 0.031f, 0}, {4.5f, 4.5f}, 2);  // off the pixel grid
    sprite("Faded", "panel", {-2.2f, 2.2f, 0}, {2, 2}, 3)->GetComponent<SpriteRenderer>()->color =
        Color(1, 1, 1, 0.5f);
    sprite("Turned", "panel", {2.2f, 2.2f, 0}, {2, 2}, 3)->SetEuler({0, 0, 30});
    sprite("Over", "white", {-0.4f, -0.6f, 0}, {0.8f, 0.5f}, 4, Color(0, 0, 1, 0.6f));
  });
  Harness::Options o;
  o.scene = "OcclusionFrame";
  o.width = o.height = 400;
  o.render = true;
  o.drawEveryFrame = true;
  DrawnBothWays d;
  ASSERT_NO_FATAL_FAILURE(DrawBothWays(
      o, [](Renderer* r, bool on) { r->SetOcclusion(on); }, [](Renderer* r) { return r->HiddenPixels(); },
      d));
  if (!d.drawn) return;
  EXPECT_EQ(d.counted[0], 0);
  // The panel covers 225 x 225 pixels; its core, less its corners and edge, most of that.
  EXPECT_GT(d.counted[1], 180 * 180) << "the backdrop under the panel, the sprite and the text under it";
  EXPECT_LE(d.Differ(1), 8) << "more than rounding differs";
  EXPECT_EQ(d.Differ(16), 0);
  Atlas::Clear();
}
