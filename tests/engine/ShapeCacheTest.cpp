// The shape page's bookkeeping: when a shape is kept and read back, where its fill goes,
// sizes that change every frame (a step above), shapes longer than the page allows, and a full page; and
// the plain pixels the web page hands over for its decoded pictures.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// One shape quad of w x h screen pixels on style row `row`, corners in the renderer's order.
void AddShape(std::vector<RenderVertex>& out, float w, float h, float row = 0.5f) {
  const float lx[4] = {0, 1, 1, 0}, ly[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    RenderVertex v{};
    v.x = lx[i] * w;
    v.y = ly[i] * h;
    v.localX = lx[i];
    v.localY = ly[i];
    for (auto& c : v.color) c = 200;
    v.params[0] = 0.25f;  // greyscale: stays with the tinted quad, not the fill
    v.params[3] = float(kShapeMode);
    v.shape[0] = row;
    v.shape[1] = w;
    v.shape[2] = h;
    v.shape[3] = 2;
    out.push_back(v);
  }
}

float Mode(const std::vector<RenderVertex>& f, size_t quad) { return f[quad * 4].params[3]; }

}  // namespace

// A page's first frame keeps everything it shows, each shape filled once however many
// copies the frame draws.
TEST(ShapeCache, TheFirstFrameKeepsAllItShows) {
  ShapeCache cache(256, 128);
  std::vector<RenderVertex> frame, fill;
  for (int i = 0; i < 3; ++i) AddShape(frame, 30.f, 30.f);
  cache.Plan(frame, fill);
  EXPECT_EQ(fill.size(), 4u);
  for (size_t q = 0; q < 3; ++q) EXPECT_EQ(Mode(frame, q), float(kCachedMode));
}

TEST(ShapeCache, AShapeNewAtItsSizeReadsACopyAStepAboveAndGetsItsOwnOnceTheSizeHolds) {
  ShapeCache cache(256, 128);
  std::vector<RenderVertex> frame, fill;
  cache.Plan(frame, fill);  // past the first frame
  AddShape(frame, 40.3f, 20.f);
  cache.Plan(frame, fill);
  EXPECT_EQ(Mode(frame, 0), float(kCachedMode));
  ASSERT_EQ(fill.size(), 4u);
  EXPECT_GT((frame[2].u - frame[0].u) * 256, 40.3f) << "first seen: the stepped copy";

  frame.clear();
  fill.clear();
  AddShape(frame, 40.3f, 20.f);
  cache.Plan(frame, fill);
  ASSERT_EQ(fill.size(), 4u);
  EXPECT_EQ(Mode(frame, 0), float(kCachedMode));
  // Its own copy: the fill reaches a pixel past the box, untinted and without the quad's greyscale.
  const float bx = frame[0].u * 256, by = frame[0].v * 256;
  EXPECT_NEAR(fill[0].x, bx - 1, 1e-3);
  EXPECT_NEAR(fill[2].x, bx + 40.3f + 1, 1e-3);
  EXPECT_NEAR(fill[2].y, by + 20.f + 1, 1e-3);
  EXPECT_NEAR((frame[2].u - frame[0].u) * 256, 40.3f, 1e-3);
  EXPECT_EQ(fill[0].color[0], 255);
  EXPECT_EQ(fill[0].params[0], 0.f);
  EXPECT_EQ(frame[0].params[0], 0.25f);
  EXPECT_EQ(frame[0].color[0], 200);

  frame.clear();
  fill.clear();
  AddShape(frame, 40.3f, 20.f);
  AddShape(frame, 40.3f, 20.f, 1.5f);  // another style at the same size is another shape
  cache.Plan(frame, fill);
  EXPECT_EQ(fill.size(), 4u) << "kept shapes are not drawn again; the new one is";
  EXPECT_NEAR((frame[2].u - frame[0].u) * 256, 40.3f, 1e-3);
  EXPECT_EQ(Mode(frame, 1), float(kCachedMode));
  EXPECT_EQ(cache.Entries(), 3);
}

// A tween's sizes are read from copies a step above them, shared by nearby sizes, and the
// size it comes to rest at gets its own copy.
TEST(ShapeCache, ASizeThatChangesEveryFrameIsReadFromACopyAStepAbove) {
  ShapeCache cache(256, 128);
  std::vector<RenderVertex> frame, fill;
  cache.Plan(frame, fill);
  for (int f = 0; f < 8; ++f) {
    frame.clear();
    const float w = 30.f + float(f) * 0.5f;  // a tween growing it
    AddShape(frame, w, 20.f);
    cache.Plan(frame, fill);
    ASSERT_EQ(Mode(frame, 0), float(kCachedMode)) << "frame " << f;
    const float kept = (frame[2].u - frame[0].u) * 256;
    EXPECT_GE(kept, w - 1e-3f) << "a copy is never enlarged";
    EXPECT_LE(kept, w * 1.06f) << "nor shrunk by more than a step";
    if (!fill.empty()) {
      const float lengths = fill[fill.size() - 4].shape[3] / 2.f;  // the copy's over the quad's
      EXPECT_TRUE(lengths >= 1.f && lengths <= 1.06f) << "lengths grow with the copy: " << lengths;
    }
  }
  EXPECT_LT(cache.Entries(), 4) << "nearby sizes share a copy";
  const int stepped = cache.Entries();
  fill.clear();
  for (int f = 0; f < 2; ++f) {
    frame.clear();
    AddShape(frame, 33.5f, 20.f);  // at rest
    cache.Plan(frame, fill);
  }
  EXPECT_EQ(cache.Entries(), stepped + 1);
  EXPECT_NEAR((frame[2].u - frame[0].u) * 256, 33.5f, 1e-3);
}

// A big shape growing would leave a copy at every step: past a quarter of the page it is
// drawn by the shader, so the page keeps room for what comes to rest.
TEST(ShapeCache, CopiesAStepAboveTakeAtMostAQuarterOfThePage) {
  ShapeCache cache(256, 128);
  std::vector<RenderVertex> frame, fill;
  cache.Plan(frame, fill);
  cache.TakeClear();
  int shader = 0;
  for (int f = 0; f < 12; ++f) {
    frame.clear();
    AddShape(frame, 50.f + 6.f * float(f), 50.f + 6.f * float(f));
    cache.Plan(frame, fill);
    if (Mode(frame, 0) == float(kShapeMode)) ++shader;
  }
  EXPECT_GT(shader, 0);
  EXPECT_LT(cache.Entries(), 12 - shader + 1);
  EXPECT_FALSE(cache.TakeClear()) << "the page was never full";
  for (int f = 0; f < 2; ++f) {
    frame.clear();
    AddShape(frame, 116.f, 116.f);  // at rest
    cache.Plan(frame, fill);
  }
  EXPECT_EQ(Mode(frame, 0), float(kCachedMode));
}

TEST(ShapeCache, ALongShapeIsKeptScaledToTheLongestSideAllowed) {
  ShapeCache cache(256, 128);
  std::vector<RenderVertex> frame, fill;
  for (int f = 0; f < 2; ++f) {
    frame.clear();
    AddShape(frame, 1000.f, 250.f);
    cache.Plan(frame, fill);
  }
  ASSERT_EQ(fill.size(), 4u);
  EXPECT_NEAR(fill[0].shape[1], 128.f, 1e-3);
  EXPECT_NEAR(fill[0].shape[2], 32.f, 1e-3);
  EXPECT_NEAR(fill[0].shape[3], 2 * 0.128f, 1e-4) << "lengths shrink with it";
  EXPECT_NEAR((frame[1].u - frame[0].u) * 256, 128.f, 1e-3);
}

TEST(ShapeCache, AFullPageIsEmptiedBeforeTheNextFrameAndRefilledWithWhatItShows) {
  ShapeCache cache(64, 64);
  std::vector<RenderVertex> frame, fill;
  EXPECT_TRUE(cache.TakeClear()) << "a new page is cleared once";
  EXPECT_FALSE(cache.TakeClear());
  AddShape(frame, 40.f, 40.f, 0.25f);
  AddShape(frame, 40.f, 40.f, 0.75f);
  cache.Plan(frame, fill);  // room for one: the other stays with the shader
  EXPECT_EQ(cache.Entries(), 1);
  EXPECT_EQ(Mode(frame, 0), float(kCachedMode));
  EXPECT_EQ(Mode(frame, 1), float(kShapeMode));
  EXPECT_FALSE(cache.TakeClear()) << "never emptied during a frame";
  frame.clear();
  fill.clear();
  AddShape(frame, 40.f, 40.f, 0.75f);  // the screen now shows only the second
  cache.Plan(frame, fill);
  EXPECT_TRUE(cache.TakeClear());
  EXPECT_EQ(cache.Entries(), 1);
  EXPECT_EQ(fill.size(), 4u);
  EXPECT_EQ(Mode(frame, 0), float(kCachedMode));
}

// A page that filled again soon after it was emptied leaves what does not fit to the shader,
// but not for good: the shapes of a screen gone by must not hold it once the screen changed.
TEST(ShapeCache, APageFullOfShapesGoneByIsEmptiedAgainLater) {
  ShapeCache cache(64, 64);
  std::vector<RenderVertex> frame, fill;
  auto show = [&](float row) {
    frame.clear();
    fill.clear();
    AddShape(frame, 40.f, 40.f, row);
    AddShape(frame, 40.f, 40.f, row + 0.125f);
    cache.Plan(frame, fill);
    cache.TakeClear();
  };
  show(0.25f);  // full at once, emptied, full again: the page needs more than it has
  show(0.25f);
  for (int f = 0; f < 40; ++f) show(0.5f);  // another screen, each frame as full
  frame.clear();
  fill.clear();
  AddShape(frame, 40.f, 40.f, 0.5f);
  cache.Plan(frame, fill);
  EXPECT_EQ(Mode(frame, 0), float(kCachedMode)) << "the page still holds the shapes gone by";
}

// Shapes of very different heights share the page: small ones go beside a tall one.
TEST(ShapeCache, SmallShapesFitBesideATallOne) {
  ShapeCache cache(128, 128);
  std::vector<RenderVertex> frame, fill;
  AddShape(frame, 60.f, 120.f, 0.25f);
  AddShape(frame, 50.f, 50.f, 0.5f);
  AddShape(frame, 50.f, 50.f, 0.75f);
  cache.Plan(frame, fill);
  for (size_t q = 0; q < 3; ++q) EXPECT_EQ(Mode(frame, q), float(kCachedMode)) << "shape " << q;
}

// The corner held for others (the atlas and the font) is never given out, nor emptied.
TEST(ShapeCache, TheHeldCornerIsNeverGivenOut) {
  ShapeCache cache(128, 128, 100, 60);
  std::vector<RenderVertex> frame, fill;
  for (int i = 0; i < 6; ++i) AddShape(frame, 20.f, 20.f, 0.0625f * float(i + 1));
  cache.Plan(frame, fill);
  ASSERT_EQ(fill.size(), 6u * 4);
  for (size_t q = 0; q < 6; ++q) {
    const float x = frame[q * 4].u * 128, y = frame[q * 4].v * 128;
    EXPECT_FALSE(x < 100 && y < 60) << "shape " << q << " at " << x << ", " << y;
  }
}

// Pictures the web page decoded arrive as plain pixels ("BPIX", width, height, channels,
// rows); one whose size does not match its head is refused, not read past its end.
TEST(PlainPictures, ReadWhenWholeAndRefusedWhenCutOrOdd) {
  auto make = [](std::uint32_t w, std::uint32_t h, std::uint32_t n, size_t body) {
    std::vector<std::uint8_t> b = {'B', 'P', 'I', 'X'};
    for (std::uint32_t v : {w, h, n})
      for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    for (size_t i = 0; i < body; ++i) b.push_back(std::uint8_t(i));
    return b;
  };
  Image img;
  ASSERT_TRUE(image::DecodePng(make(2, 3, 4, 24), img));
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(img.height, 3);
  EXPECT_EQ(img.channels, 4);
  EXPECT_EQ(img.pixels.size(), 24u);
  EXPECT_EQ(img.pixels[0], 0);
  EXPECT_EQ(img.pixels[23], 23);
  EXPECT_FALSE(image::DecodePng(make(2, 3, 4, 23), img)) << "cut short";
  EXPECT_FALSE(image::DecodePng(make(2, 3, 4, 25), img)) << "bytes past the rows";
  EXPECT_FALSE(image::DecodePng(make(0, 3, 4, 0), img));
  EXPECT_FALSE(image::DecodePng(make(2, 3, 5, 30), img));
  EXPECT_FALSE(image::DecodePng(make(65536, 65536, 4, 0), img)) << "no size overflow";
}

// The sprite page comes premultiplied, x * a / 255 rounded; a clear texel keeps no colour.
TEST(PlainPictures, TheSpritePageIsPremultipliedOnce) {
  std::vector<std::uint8_t> page = {'B', 'P', 'I', 'X', 2, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0};
  const std::uint8_t texels[] = {200, 100, 50, 255, 200, 100, 50, 0, 255, 101, 2, 128, 255, 254, 1, 1};
  page.insert(page.end(), std::begin(texels), std::end(texels));
  ASSERT_TRUE(Atlas::LoadFromMemory(R"({"a": {"x": 0, "y": 0, "w": 2, "h": 2}})", page));
  const std::vector<std::uint8_t> want = {200, 100, 50, 255, 0, 0, 0, 0, 128, 51, 1, 128, 1, 1, 0, 1};
  EXPECT_EQ(Atlas::PagePixels(), want);
  EXPECT_EQ(Atlas::PageWidth(), 2);
  Atlas::Clear();
}
