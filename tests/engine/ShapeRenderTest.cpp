// Shape sprites: read from the atlas index into style rows, sized on screen in the vertices,
// and drawn by the shader with exact, one-pixel edges at any screen size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeStyle.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> RealPage() {
  std::vector<std::uint8_t> png;
  EXPECT_TRUE(image::ReadFile(std::string(BP_ASSETS_DIR) + "/atlas.png", png));
  return png;
}

// A red-to-blue rounded box, 100 design pixels square, inset 10, corner radius 30.
const char* kProbeAtlas = R"({
  "probe": {"w": 100, "h": 100, "ppu": 25, "shape": {"inset": 10, "radius": 30, "top": "#FF0000FF", "bottom": "#0000FFFF"}},
  "broken": {"w": 0, "h": 10, "shape": {}},
  "white": {"x": 0, "y": 0, "w": 2, "h": 2, "ppu": 2}
})";

}  // namespace

TEST(ShapeAtlas, ShapeEntriesBecomeStyleRowsAndBadOnesAreSkipped) {
  Log::Clear();
  ASSERT_TRUE(Atlas::LoadFromMemory(kProbeAtlas, RealPage()));
  EXPECT_EQ(Log::CountErrors(), 1);  // "broken": no size
  EXPECT_FALSE(Atlas::Has("broken"));
  const Sprite* probe = Atlas::Get("probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->shape, 0);
  EXPECT_FLOAT_EQ(probe->width, 4.f);
  EXPECT_EQ(Atlas::Get("white")->shape, -1);
  ASSERT_EQ(Atlas::ShapeCount(), 1);
  const auto& t = Atlas::ShapeTexels();
  // Texel 0: inset and radius in half pixels, no extra layers; texels 1 and 2: the gradient.
  EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 4), (std::vector<int>{20, 60, 0, 0}));
  EXPECT_EQ(std::vector<int>(t.begin() + 4, t.begin() + 12), (std::vector<int>{255, 0, 0, 255, 0, 0, 255, 255}));
  Atlas::Clear();
  EXPECT_EQ(Atlas::ShapeCount(), 0);
}

TEST(ShapeAtlas, StyleSurvivesTheTripThroughJson) {
  ShapeStyle s;
  s.kind = ShapeStyle::Ribbon;
  s.radius = 12.5f;
  s.top = {1, 0.5f, 0, 1};
  s.lightY = 1;
  s.glowRY = 0.375f;
  // Written as the art tool writes it, read as the game reads it.
  const auto written = ShapeToJson<nlohmann::ordered_json>(s);
  EXPECT_FALSE(written.contains("inset"));  // defaults are left out
  engine::Json read;
  ASSERT_TRUE(engine::ParseJson(written.dump(), read));
  ShapeStyle back = ShapeFromJson(read);
  std::vector<std::uint8_t> a(kShapeTexels * 4), b(kShapeTexels * 4);
  PackShape(s, a.data());
  PackShape(back, b.data());
  EXPECT_EQ(a, b);
  // Mistyped fields keep their defaults instead of failing the sprite.
  ASSERT_TRUE(engine::ParseJson(R"({"radius": "big", "top": 3, "outline": "#12"})", read));
  ShapeStyle odd = ShapeFromJson(read);
  EXPECT_EQ(odd.radius, 0.f);
  EXPECT_EQ(odd.top.a, 0.f);
}

// A stretched, turned shape tells the shader its on-screen size, and design lengths scale by
// the smaller stretch so a wide panel keeps round corners.
TEST(ShapeVertices, CarryTheQuadsScreenSizeAndTheSmallerStretch) {
  ASSERT_TRUE(Atlas::LoadFromMemory(kProbeAtlas, RealPage()));
  Scene::Register("ShapeVertices", [](Scene& s) {
    s.CreateNode("Camera")->AddComponent<Camera>()->orthographicSize = 5;  // 100 px per unit on 1000 x 1000
    Node* n = s.CreateNode("Probe");
    n->localEuler = {0, 0, 90};
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->SetSprite("probe");
    sr->size = {8, 2};
  });
  Harness::Options o;
  o.scene = "ShapeVertices";
  o.width = o.height = 1000;
  {
    Harness h(o);
    ASSERT_TRUE(h.Ok());
    Renderer r;
    r.BuildBatches(*Scene::Current());
    ASSERT_EQ(r.Vertices().size(), 4u);
    for (const RenderVertex& v : r.Vertices()) {
      EXPECT_EQ(v.params[3], float(kShapeMode));
      EXPECT_NEAR(v.shape[0], 0.5f, 1e-6);  // the one style row's centre
      EXPECT_NEAR(v.shape[1], 800, 0.1);
      EXPECT_NEAR(v.shape[2], 200, 0.1);
      EXPECT_NEAR(v.shape[3], 2, 1e-4);  // min(800, 200) / 100 design pixels
    }
  }
  Atlas::Clear();
}

// --- drawing ----------------------------------------------------------------------------

class ShapeFrame : public ::testing::TestWithParam<int> {};

// The probe drawn 4 x 4 units on screens of 1x and 3x the pixels: inside the corner radius
// is background, the body shades red to blue, and the edge is one or two pixels soft at
// both sizes (a stretched picture would blur over three).
TEST_P(ShapeFrame, EdgesStayOnePixelAtAnySizeAndCornersAreRound) {
  const int k = GetParam();
  ASSERT_TRUE(Atlas::LoadFromMemory(kProbeAtlas, RealPage()));
  Scene::Register("ShapeFrame", [](Scene& s) {
    auto* cam = s.CreateNode("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 4;
    cam->background = Color(0, 0, 0, 1);
    auto* sr = s.CreateNode("Probe")->AddComponent<SpriteRenderer>();
    sr->SetSprite("probe");
  });
  Harness::Options o;
  o.scene = "ShapeFrame";
  o.width = 200 * k;
  o.height = 200 * k;
  o.render = true;
  {
    Harness h(o);
    ASSERT_TRUE(h.Ok());
    if (!h.Rendering()) GTEST_SKIP() << "no offscreen GL on this machine";
    h.Frames(2);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bp-shape-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(h.Screenshot(path));
    std::vector<std::uint8_t> bytes;
    Image img;
    ASSERT_TRUE(image::ReadFile(path, bytes));
    ASSERT_TRUE(image::DecodePng(bytes, img));
    std::remove(path.c_str());
    auto at = [&](int x, int y) { return &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * size_t(img.channels)]; };
    // 4 units over 8: the quad spans the middle half; the body is inset 10 of 100.
    const int size = 200 * k, quad0 = size / 4, quad1 = size * 3 / 4, body0 = quad0 + size / 20;
    const int mid = size / 2;
    EXPECT_GT(at(mid, body0 + 4 * k)[0], 200) << "red at the top";
    EXPECT_GT(at(mid, size - body0 - 4 * k)[2], 200) << "blue at the bottom";
    // Just inside the body's corner box but outside its arc: background.
    const std::uint8_t* corner = at(body0 + k, body0 + k);
    EXPECT_LT(corner[0] + corner[2], 20) << "the corner is cut round";
    EXPECT_LT(at(quad0 + 2, mid)[0] + at(quad0 + 2, mid)[2], 20) << "the inset is empty";
    // Across the left edge at mid height: the body starts where it should, at most two
    // pixels partly covered.
    int soft = 0, firstFull = -1;
    for (int x = quad0; x < mid; ++x) {
      int v = at(x, mid)[0] + at(x, mid)[2];
      if (v > 20 && v < 235) ++soft;
      if (v >= 235 && firstFull < 0) firstFull = x;
    }
    EXPECT_LE(soft, 2);
    EXPECT_NEAR(firstFull, body0, 1);
    EXPECT_GT(at(quad1 - size / 20 - 2, mid)[0] + at(quad1 - size / 20 - 2, mid)[2], 235) << "the right side";
  }
  Atlas::Clear();
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, ShapeFrame, ::testing::Values(1, 3));
