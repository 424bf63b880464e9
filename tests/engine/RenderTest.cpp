// The renderer: draw order, batching, what reaches the vertices, text layout, the camera's
// conversions, missing art files, and a real offscreen frame of the demo scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Boots a scene built by `build` in the harness (no GL) with the real atlas and font, so
// BuildBatches sees exactly what a frame would draw.
class RenderScene : public ::testing::Test {
 protected:
  // Boots the engine on a scene of its own. The rising serial gives each call a new scene name,
  // even across tests in one process. The camera node is made before `build` runs, so `build` can
  // find and move it. The tests use pointers that `build` filled in as soon as Boot returns, so
  // the scene must be built by then. A failed ASSERT leaves only Boot, not the test that called
  // it.
  void Boot(std::function<void(Scene&)> build, int width = 1080, int height = 1920) {
    static int serial = 0;
    const std::string name = "RenderTest" + std::to_string(++serial);
    Scene::Register(name, [build](Scene& s) {
      s.CreateNode("Camera")->AddComponent<Camera>()->orthographicSize = 5;
      build(s);
    });
    Harness::Options o;
    o.scene = name;
    o.width = width;
    o.height = height;
    // Without this, make_unique would construct the new harness while the old one still lived,
    // because the assignment frees the old one last.
    harness.reset();  // one engine at a time
    harness = std::make_unique<Harness>(o);
    ASSERT_TRUE(harness->Ok());
    // Atlas and font are reached through static calls and loaded only if absent, so a test that
    // drops them must bring them back or leave that to the next Boot.
    ASSERT_TRUE(Atlas::IsLoaded() || Atlas::Load(BP_ASSETS_DIR));
    ASSERT_TRUE(Font::Default() || Font::Load(BP_ASSETS_DIR));
  }
  // Batches the current scene as it stands, without running a frame, so changes made to components
  // just before are what gets drawn. Four vertices make a quad, in draw order. The result refers
  // to the renderer's own data: read it before building again.
  const std::vector<RenderVertex>& Build() {
    renderer.BuildBatches(*Scene::Current());
    return renderer.Vertices();
  }
  // Inside the fixture this name hides the engine's Sprite type, which is why tests write
  // engine::Sprite for the type.
  static SpriteRenderer* Sprite(Node* n, Color c = Color::White(), int layer = 0, int order = 0) {
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->SetSprite("white");
    sr->color = c;
    sr->sortingLayer = layer;
    sr->sortingOrder = order;
    return sr;
  }

  // The renderer is the fixture's and not the harness's, so one renderer serves every Boot within
  // a test. Members go in reverse order, the renderer before the harness.
  std::unique_ptr<Harness> harness;
  Renderer renderer;
};

}  // namespace

// --- order and batching ---------------------------------------------------------------

TEST_F(RenderScene, SortsByLayerThenOrderThenSceneOrder) {
  // Red marks each sprite: (layer, order) as created, and the draw position expected.
  struct Case { int layer, order, drawnAt; };
  // Layer outranks order: {-2, 9} is drawn first despite the highest order. Within layer 0 the
  // orders -1, 5, 5, 7 take places 1 to 4, and the two equal pairs, {0, 5} and {1, -3}, keep the
  // order they were created in.
  const std::vector<Case> cases = {{0, 5, 2}, {1, -3, 5}, {0, 5, 3}, {0, -1, 1}, {-2, 9, 0}, {1, -3, 6}, {0, 7, 4}};
  Boot([&](Scene& s) {
    Node* group = s.CreateNode("Group");
    for (size_t i = 0; i < cases.size(); ++i)
      Sprite(group->CreateChild("S" + std::to_string(i)), Color(float(i) / 10.f, 0, 0, 1), cases[i].layer,
             cases[i].order);
  });
  const auto& v = Build();
  ASSERT_EQ(v.size(), cases.size() * 4);
  // Looks up the quad at the expected place and checks whose red it carries: sprite 4 has red 0.4,
  // so vertex 0 must hold 102. Alpha is 1, so premultiplying leaves the mark unchanged.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(v[size_t(cases[i].drawnAt) * 4].color[0], std::uint8_t(std::lround(float(i) / 10.f * 255)))
        << "sprite " << i;
}

TEST_F(RenderScene, SpritesTextAndShapesShareOneDrawCall) {
  Boot([](Scene& s) {
    // Alternating two pieces of art is the hardest case for batching: splitting wherever the art
    // changes would take 500 calls.
    for (int i = 0; i < 500; ++i) {
      auto* sr = Sprite(s.CreateNode("S"));
      sr->SetSprite(i % 2 ? "demo_tile" : "demo_gem");
    }
  });
  Build();
  EXPECT_EQ(renderer.QuadCount(), 500);
  EXPECT_EQ(renderer.DrawCalls(), 1);

  // Sprite, text, shape in draw order: still one call, each quad naming what it reads.
  Scene& s = *Scene::Current();
  auto* label = s.CreateNode("Label")->AddComponent<TextLabel>();
  label->text = "Hi";
  label->sortingOrder = 1;
  Sprite(s.CreateNode("Top"), Color::White(), 0, 2)->SetSprite("cell_blue");
  // Sorting orders 0, 1 and 2 fix the layout: sprites in vertices 0 to 1999, the two glyphs of
  // "Hi" in 2000 to 2007, the shape in 2008 to 2011.
  const auto& v = Build();
  EXPECT_EQ(renderer.DrawCalls(), 1);
  ASSERT_EQ(v.size(), (500u + 2 + 1) * 4);
  EXPECT_EQ(v[0].params[3], float(kAtlasMode));
  EXPECT_EQ(v[500 * 4].params[3], float(kTextMode));
  EXPECT_EQ(v[502 * 4].params[3], float(kShapeMode));
}

TEST_F(RenderScene, HiddenNodesDisabledComponentsAndEmptyThingsDrawNothing) {
  Boot([](Scene& s) {
    // The child is active itself and is hidden through its parent alone.
    Node* hidden = s.CreateNode("Hidden");
    Sprite(hidden->CreateChild("Child"));
    hidden->SetActive(false);
    Sprite(s.CreateNode("Disabled"))->SetEnabled(false);
    s.CreateNode("NoSprite")->AddComponent<SpriteRenderer>();
    Sprite(s.CreateNode("Transparent"), Color(1, 1, 1, 0));
    s.CreateNode("EmptyText")->AddComponent<TextLabel>();
    Sprite(s.CreateNode("Shown"));
  });
  // Five of the six things must stay silent, so one that leaks through raises the count above 1.
  Build();
  EXPECT_EQ(renderer.QuadCount(), 1);
}

// --- what reaches the vertices ----------------------------------------------------------

TEST_F(RenderScene, TintGroupOpacityGreyscaleAndShineReachTheVertices) {
  SpriteRenderer* sr = nullptr;
  Boot([&](Scene& s) {
    Node* outer = s.CreateNode("Outer");
    outer->opacity = 0.5f;
    Node* inner = outer->CreateChild("Inner");
    inner->opacity = 0.5f;
    sr = Sprite(inner->CreateChild("Cell"), Color(1, 0.5f, 0, 0.8f));
    sr->greyscale = 0.7f;
    sr->shine = 0.4f;
    sr->shineTime = 0.3f;
  });
  const auto& v = Build();
  ASSERT_EQ(v.size(), 4u);
  // Alpha 0.8 x 0.5 x 0.5 = 0.2, colours premultiplied by it.
  EXPECT_EQ(v[0].color[3], 51);
  EXPECT_EQ(v[0].color[0], 51);
  // Green is 0.5 x 0.2 x 255 = 25.5, rounded up to 26; cutting off the fraction would give 25.
  EXPECT_EQ(v[0].color[1], 26);
  EXPECT_EQ(v[0].color[2], 0);
  for (const auto& x : v) {
    EXPECT_FLOAT_EQ(x.params[0], 0.7f);
    EXPECT_FLOAT_EQ(x.params[1], 0.4f);
    EXPECT_FLOAT_EQ(x.params[2], 0.3f);
    EXPECT_FLOAT_EQ(x.params[3], 0.f);  // a sprite, not text
  }
  // The shine runs across the quad: local (0,0) bottom-left to (1,1) top-right.
  EXPECT_FLOAT_EQ(v[0].localX + v[0].localY, 0.f);
  // Vertices 0 and 2 are opposite corners, so the sum of the local coordinates runs from 0 to 2
  // along the diagonal.
  EXPECT_FLOAT_EQ(v[2].localX + v[2].localY, 2.f);
}

TEST_F(RenderScene, QuadFollowsPositionTurnSpinScaleAndSize) {
  struct Case { const char* what; Vec3 euler; Vec3 scale; Vec2 size; Vec2 halfExtent; };
  // Half extents are half of size x scale, then turned: "scaled" gives 2 x 2 / 2 = 2 by 1 x 3 / 2
  // = 1.5, a quarter turn swaps the two, and a 60 degree spin about y narrows the width by cos 60
  // = 0.5 and leaves the height.
  const std::vector<Case> cases = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {2, 1}, {1, 0.5f}},
      {"scaled", {0, 0, 0}, {2, 3, 1}, {2, 1}, {2, 1.5f}},
      {"turned 90", {0, 0, 90}, {1, 1, 1}, {2, 1}, {0.5f, 1}},
      {"spun 60 on y", {0, 60, 0}, {1, 1, 1}, {2, 1}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    Boot([&](Scene& s) {
      Node* parent = s.CreateNode("Parent");
      parent->localPosition = {1, -2, 0};
      Node* n = parent->CreateChild("N");
      n->localPosition = {0.5f, 0.5f, 0};
      n->localEuler = c.euler;
      n->localScale = c.scale;
      Sprite(n)->size = c.size;
    });
    const auto& v = Build();
    ASSERT_EQ(v.size(), 4u) << c.what;
    // The bounds start inside out, so the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& x : v) {
      minX = std::min(minX, x.x), maxX = std::max(maxX, x.x);
      minY = std::min(minY, x.y), maxY = std::max(maxY, x.y);
    }
    // The centre is the parent's position plus the child's, (1 + 0.5, -2 + 0.5), and neither turn
    // nor scale may move it, since both act about the node's own origin.
    EXPECT_NEAR((minX + maxX) / 2, 1.5f, 1e-4) << c.what;
    EXPECT_NEAR((minY + maxY) / 2, -1.5f, 1e-4) << c.what;
    EXPECT_NEAR((maxX - minX) / 2, c.halfExtent.x, 1e-4) << c.what;
    EXPECT_NEAR((maxY - minY) / 2, c.halfExtent.y, 1e-4) << c.what;
    harness.reset();
  }
}

TEST_F(RenderScene, ParticlesDrawAsQuadsAtTheirPositions) {
  ParticleEmitter* pe = nullptr;
  Boot([&](Scene& s) {
    Node* n = s.CreateNode("Burst");
    n->localPosition = {2, 1, 0};
    pe = n->AddComponent<ParticleEmitter>();
    // Nothing may be emitted before the explicit Play below. No frame runs between Play and Build,
    // so the whole burst has to exist as soon as Play returns.
    pe->playOnEnable = false;
    pe->burst = 12;
    // Particle positions are then relative to the node, hence the 2 and 1 added in the checks.
    pe->worldSpace = false;
  });
  pe->Play();
  const auto& v = Build();
  ASSERT_EQ(pe->Particles().size(), 12u);
  ASSERT_EQ(v.size(), 12u * 4);
  const Particle& p = pe->Particles()[0];
  // The midpoint of two opposite corners is the quad's centre however the particle is turned or
  // sized.
  float cx = (v[0].x + v[2].x) / 2, cy = (v[0].y + v[2].y) / 2;
  EXPECT_NEAR(cx, 2 + p.position.x, 1e-4);
  EXPECT_NEAR(cy, 1 + p.position.y, 1e-4);
}

// --- text -----------------------------------------------------------------------------

TEST_F(RenderScene, TextMeasuresLinesAndAlignsToItsAnchor) {
  TextLabel* label = nullptr;
  Boot([&](Scene& s) {
    label = s.CreateNode("Label")->AddComponent<TextLabel>();
    label->fontSize = 1;
    label->lineSpacing = 1.5f;
  });
  label->text = "Tap";
  Vec2 one = label->Measure();
  label->text = "Tap me";
  EXPECT_GT(label->Measure().x, one.x);
  EXPECT_FLOAT_EQ(one.y, 1.f);
  label->text = "Tap\nTap";
  EXPECT_FLOAT_EQ(label->Measure().x, one.x);
  // The first line is 1 high and the second adds the line spacing of 1.5; the width is that of the
  // widest line, here the same as one "Tap".
  EXPECT_FLOAT_EQ(label->Measure().y, 2.5f);

  // Left starts at the anchor, Right ends at it, Center straddles it.
  label->text = "HH";
  struct Case { TextAlign align; float lo, hi; };
  const float w = label->Measure().x;
  // Each case gives the range the text should cover around an anchor at x = 0.
  for (Case c : {Case{TextAlign::Left, 0, w}, Case{TextAlign::Right, -w, 0}, Case{TextAlign::Center, -w / 2, w / 2}}) {
    label->align = c.align;
    const auto& v = Build();
    ASSERT_EQ(v.size(), 8u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& x : v) minX = std::min(minX, x.x), maxX = std::max(maxX, x.x);
    // Glyph boxes carry the field's padding, so they reach a little past the advance box.
    EXPECT_NEAR(minX, c.lo, 0.25f);
    EXPECT_NEAR(maxX, c.hi, 0.25f);
    EXPECT_FLOAT_EQ(v[0].params[3], 1.f);  // drawn from the distance field
  }

  // An outline is the same glyphs once more, beneath, cut lower in the field.
  label->outline = 0.1f;
  label->outlineColor = Color(0, 0, 0, 1);
  const auto& v = Build();
  // Two glyphs drawn twice make 16 vertices: the outline's in 0 to 7, the fill's in 8 to 15. For
  // text, params[0] holds the level at which the distance field is cut, where a sprite keeps its
  // greyscale; a level below 0.5 reaches further out from the glyph.
  ASSERT_EQ(v.size(), 16u);
  EXPECT_LT(v[0].params[0], 0.5f);
  EXPECT_FLOAT_EQ(v[8].params[0], 0.5f);
  EXPECT_EQ(v[0].color[0], 0);
}

TEST_F(RenderScene, FontIndexReadsBakedRowsAndTheOlderObjectForm) {
  Boot([](Scene&) {});
  // The baked font: Lato pulls "AV" together.
  ASSERT_NE(Font::Default(), nullptr);
  // Kerning is negative where a pair is drawn closer.
  EXPECT_LT(Font::Default()->Kerning('A', 'V'), -0.5f);

  std::vector<std::uint8_t> page;
  ASSERT_TRUE(image::ReadFile(std::string(BP_ASSETS_DIR) + "/font.png", page));
  Font f;
  // Keys are character codes. In a glyph row the sixth number is yoff and the seventh the advance;
  // an object may leave fields out. A "kern" row is a left character followed by pairs of right
  // character and amount in hundredths, so -150 reads as -1.5. The row starting with the string
  // "A" is passed over, so its 40 never reaches A-B. "kerning" amounts are taken as written.
  ASSERT_TRUE(f.LoadFromMemory(R"({"em": 36, "ascent": 30, "descent": -8, "glyphs": {
      "65": [1, 2, 10, 12, -1, -11, 20.5], "86": {"x": 3, "w": 9, "h": 9, "adv": 18}, "66": ["x", 0, 0, 0, 0, 0, 1]},
      "kern": [[65, 86, -150, 66], ["A", 66, 40]], "kerning": [[86, 65, -0.5]]})",
                               page));
  ASSERT_NE(f.Find('A'), nullptr);
  EXPECT_FLOAT_EQ(f.Find('A')->advance, 20.5f);
  EXPECT_FLOAT_EQ(f.Find('A')->yoff, -11.f);
  EXPECT_FLOAT_EQ(f.Find('V')->advance, 18.f);
  EXPECT_EQ(f.Find('B'), nullptr);  // a row of the wrong types is skipped, and there is no '?'
  EXPECT_FLOAT_EQ(f.Kerning('A', 'V'), -1.5f);
  EXPECT_FLOAT_EQ(f.Kerning('V', 'A'), -0.5f);
  EXPECT_FLOAT_EQ(f.Kerning('A', 'B'), 0.f);  // dangling right character without an amount
}

// --- camera ---------------------------------------------------------------------------

TEST_F(RenderScene, CameraHalfHeightSetsTheViewAndConversionsRoundTrip) {
  Boot([](Scene& s) { s.Find("Camera")->localPosition = {3, -1, 0}; }, 1000, 2000);
  Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->HalfWidth(), 2.5f);  // 5 x 1000 / 2000
  struct Case { Vec2 screen; Vec2 world; };
  // The view spans x 0.5 to 5.5 and y -6 to 4, with screen y growing upwards from the bottom left.
  // For {250, 1500}: x = 3 + (250 - 500) / 1000 x 5 = 1.75 and y = -1 + (1500 - 1000) / 2000 x 10
  // = 1.5.
  const std::vector<Case> cases = {{{0, 0}, {0.5f, -6}}, {{1000, 2000}, {5.5f, 4}}, {{500, 1000}, {3, -1}},
                                   {{250, 1500}, {1.75f, 1.5f}}};
  for (const Case& c : cases) {
    Vec3 w = cam->ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    Vec2 back = cam->WorldToScreen(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2);
  }
}

// --- missing files --------------------------------------------------------------------

TEST_F(RenderScene, MissingAtlasAndFontLogOneErrorEachAndNothingCrashes) {
  Boot([](Scene& s) {
    Sprite(s.CreateNode("Sprite"));
    s.CreateNode("Label")->AddComponent<TextLabel>()->text = "Lost";
  });
  const std::string nowhere = (std::filesystem::temp_directory_path() / "bp-no-assets-here").string();
  Log::Clear();
  // Boot has loaded the real files, so these failed loads must also drop what was there: the
  // checks below rely on nothing being loaded.
  EXPECT_FALSE(Atlas::Load(nowhere));
  EXPECT_FALSE(Font::Load(nowhere));
  EXPECT_EQ(Log::CountErrors(), 2);
  EXPECT_TRUE(Log::Contains("atlas.json"));
  EXPECT_TRUE(Log::Contains("font.json"));

  // Every sprite name now gives the white placeholder; text draws nothing.
  const engine::Sprite* placeholder = Atlas::Get("demo_gem");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder, Atlas::White());
  Scene::Current()->Find("Sprite")->GetComponent<SpriteRenderer>()->SetSprite("demo_gem");
  Build();
  // The one quad is the sprite's placeholder; the label is still in the scene and adds none.
  EXPECT_EQ(renderer.QuadCount(), 1);
  EXPECT_EQ(renderer.Vertices()[0].params[3], float(kAtlasMode));
  // Still the two load errors: asking for art while no atlas is loaded logs nothing more.
  EXPECT_EQ(Log::CountErrors(), 2);

  // Unreadable bytes are errors too, not crashes.
  EXPECT_FALSE(Atlas::LoadFromMemory("{}", {1, 2, 3}));
  EXPECT_FALSE(Atlas::LoadFromMemory("not json", {}));
  Font f;
  EXPECT_FALSE(f.LoadFromMemory("{\"glyphs\": 3}", {}));

  // Reloading brings the same sprite objects back, so pointers held by components stay good.
  const engine::Sprite* held = Scene::Current()->Find("Sprite")->GetComponent<SpriteRenderer>()->sprite;
  ASSERT_TRUE(Atlas::Load(BP_ASSETS_DIR));
  ASSERT_TRUE(Font::Load(BP_ASSETS_DIR));
  const engine::Sprite* gem = Atlas::Get("demo_gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_NE(gem, held);  // the placeholder handed out while nothing was loaded
  const engine::Sprite* white = Atlas::Get("white");
  // Loads over an atlas that is already loaded, the case in which held pointers must survive.
  Atlas::Load(BP_ASSETS_DIR);
  EXPECT_EQ(Atlas::Get("white"), white);
  EXPECT_LT(white->u1 - white->u0, 0.5f);  // a small region of the page, not the whole
}

TEST_F(RenderScene, UnknownSpriteIsReportedOnceAndNotDrawn) {
  Boot([](Scene&) {});
  Log::Clear();
  EXPECT_EQ(Atlas::Get("no_such_sprite"), nullptr);
  // With an atlas loaded an unknown name gives null, not the placeholder, and asking again must
  // not log again, or a lookup made every frame would flood the log.
  EXPECT_EQ(Atlas::Get("no_such_sprite"), nullptr);
  EXPECT_EQ(Log::CountErrors(), 1);
}

// --- a real frame ---------------------------------------------------------------------

TEST(RenderFrame, DemoScreenshotShowsTheTilesInTheirColours) {
  Harness::Options o;
  o.scene = "Demo";
  o.seed = 3;
  o.width = 360;
  o.height = 640;
  o.render = true;
  Harness h(o);
  ASSERT_TRUE(h.Ok());
  if (!h.Rendering()) GTEST_SKIP() << "no offscreen GL on this machine";
  h.Frames(5);
  // The process id keeps test runs going on at the same time from overwriting each other's
  // picture.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bp-render-demo-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(h.Screenshot(path));
  std::vector<std::uint8_t> bytes;
  Image img;
  ASSERT_TRUE(image::ReadFile(path, bytes));
  ASSERT_TRUE(image::DecodePng(bytes, img));
  // Removed before the size checks, so a failure there leaves no file behind.
  std::remove(path.c_str());
  ASSERT_EQ(img.width, 360);
  ASSERT_EQ(img.height, 640);
  // Reads red, green and blue at a world point. The harness's screen point serves directly as
  // column and row, with fractions cut off and no bounds check, so the point must lie within the
  // view.
  auto pixel = [&](Vec3 world) {
    Vec2 p = h.WorldToScreen(world);
    const std::uint8_t* px = &img.pixels[(size_t(p.y) * size_t(img.width) + size_t(p.x)) * size_t(img.channels)];
    return std::vector<int>{px[0], px[1], px[2]};
  };
  // The plain tile is blue; its greyscale twin is grey; the corner shows the background.
  auto blue = pixel(h.Find("Tile0")->Position());
  EXPECT_GT(blue[2], blue[0] + 80);
  auto grey = pixel(h.Find("Tile1")->Position());
  EXPECT_NEAR(grey[0], grey[2], 6);
  EXPECT_NEAR(grey[0], grey[1], 6);
  // Equal channels alone would also fit a near-black pixel, so the tile must be bright enough as
  // well.
  EXPECT_GT(grey[0], 60);
  // The offset is in world units from the camera, so a smaller camera size in the demo scene could
  // push this sample out of the picture.
  auto corner = pixel(h.Find("Camera")->Position() + Vec3{-2.0f, -6.2f, 0});
  EXPECT_LT(corner[0], 60);
  EXPECT_GT(corner[2], corner[0]);
}
