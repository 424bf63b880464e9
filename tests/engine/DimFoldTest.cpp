// Screen-wide dims drawn into what they dim: a frame with its dims folded in has the pixels
// of the frame that draws them, and only a quad of one colour over the whole screen, over an
// opaque clear colour, is taken for a dim.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "DrawnBothWays.h"

using namespace engine;

namespace {

struct DimCase {
  const char* name;
  const char* dimArt;  // what the screen-wide quad shows
  Vec2 dimSize;        // the view is 8 x 8 units
  bool secondDim;      // another dim over the panel
  float clearAlpha;
  int folded;
};

DimCase gCase;

void BuildDimScene(Scene& s) {
  auto* cam = s.CreateNode("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 4;
  cam->background = Color(0.3f, 0.5f, 0.2f, gCase.clearAlpha);
  auto sprite = [&](const char* name, const char* art, Vec3 at, Vec2 size, int order,
                    Color c = Color::White()) {
    Node* n = s.CreateNode(name);
    n->SetPosition(at);
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->SetSprite(art);
    sr->size = size;
    sr->sortingOrder = order;
    sr->color = c;
    return sr;
  };
  // Under the dim: a shape, a picture, a greyed and a shining sprite, a half-clear one, text;
  // the clear colour shows at the edges.
  sprite("Board", "panel", {0, -0.5f, 0}, {6, 5}, 0);
  sprite("Picture", "picture", {-1.5f, 1.5f, 0}, {1.5f, 3}, 1);
  sprite("Grey", "picture", {1.5f, 1.5f, 0}, {1.5f, 3}, 1)->greyscale = 1;
  SpriteRenderer* shine = sprite("Shine", "white", {0, -2, 0}, {3, 1}, 1, Color(0.8f, 0.2f, 0.2f, 1));
  shine->shine = 0.6f;
  shine->shineTime = 0.5f;
  sprite("Glass", "white", {0.5f, 0, 0}, {2, 2}, 2, Color(0.2f, 0.2f, 1, 0.4f));
  Node* label = s.CreateNode("Label");
  label->SetPosition({-1, -0.5f, 0});
  auto* tl = label->AddComponent<TextLabel>();
  tl->text = "UNDER";
  tl->fontSize = 0.6f;
  tl->sortingOrder = 3;
  tl->outline = 0.1f;
  sprite("Dim", gCase.dimArt, {0.02f, -0.03f, 0}, gCase.dimSize, 10, Color(0.02f, 0.02f, 0.08f, 0.7f));
  // Over it: a panel and a sprite, then perhaps a second dim.
  sprite("Popup", "panel", {0, 0.5f, 0}, {4, 3}, 11);
  sprite("Over", "white", {-0.5f, 0.5f, 0}, {1, 1}, 12, Color(1, 0.8f, 0, 1));
  if (gCase.secondDim) sprite("Dim2", "white", {0, 0, 0}, {9, 9}, 13, Color(0, 0, 0, 0.35f));
}

}  // namespace

TEST(DimFold, AFrameWithItsDimsFoldedInLooksTheSame) {
  // "white": an 8 x 8 swatch of one colour; "picture": a gradient.
  ASSERT_TRUE(Atlas::LoadFromMemory(R"({
    "white": {"x": 490, "y": 74, "w": 8, "h": 8, "ppu": 8},
    "picture": {"x": 198, "y": 134, "w": 64, "h": 128, "ppu": 10},
    "panel": {"w": 100, "h": 100, "ppu": 25, "shape": {"inset": 6, "radius": 20, "top": "#E0E0F0FF", "bottom": "#4050A0FF",
              "outline": "#FFFFFFFF", "outlineWidth": 2, "shadow": "#00000080", "shadowY": 3, "shadowBlur": 3}}
  })",
                                    [] {
                                      std::vector<std::uint8_t> png;
                                      EXPECT_TRUE(
                                          image::ReadFile(std::string(BP_ASSETS_DIR) + "/atlas.png", png));
                                      return png;
                                    }()));
  Scene::Register("DimFoldFrame", BuildDimScene);
  const DimCase cases[] = {
      {"one dim", "white", {9, 9}, false, 1, 1},
      {"a dim under a dim", "white", {9, 9}, true, 1, 2},
      {"a dim that leaves an edge bare", "white", {9, 7.9f}, false, 1, 0},
      {"a picture over the whole screen", "picture", {9, 9}, false, 1, 0},
      {"a see-through clear colour", "white", {9, 9}, false, 0.5f, 0},
  };
  for (const DimCase& c : cases) {
    SCOPED_TRACE(c.name);
    gCase = c;
    Harness::Options o;
    o.scene = "DimFoldFrame";
    o.width = o.height = 320;
    o.render = true;
    o.drawEveryFrame = true;
    DrawnBothWays d;
    ASSERT_NO_FATAL_FAILURE(DrawBothWays(
        o, [](Renderer* r, bool on) { r->SetDimFold(on); },
        [](Renderer* r) { return double(r->FoldedDims()); }, d));
    if (!d.drawn) return;
    EXPECT_EQ(d.counted[0], 0);
    EXPECT_EQ(d.counted[1], c.folded);
    EXPECT_LE(d.Differ(1), int(d.pixels[0].size() / 50)) << "more than rounding differs";
    EXPECT_EQ(d.Differ(2), 0);
  }
  Atlas::Clear();
}
