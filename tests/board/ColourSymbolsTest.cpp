// Colour is never the only cue: with the colour-blind switch on, the seven cell colours carry
// symbols that keep every pair apart under simulated protanopia, deuteranopia and tritanopia,
// crisp at a phone's 3x; and the preview of the lines a held piece would clear shows the held
// piece's symbol, readable beside the cells' own.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "BoardFixture.h"
#include "board/Accessibility.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Rgb = std::array<float, 3>;

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Full dichromacy as simulated by Machado, Oliveira and Fernandes (2009), on linear RGB.
struct Vision {
  const char* name;
  float m[3][3];
};
const Vision kVisions[] = {
    {"protanopia",
     {{0.152286f, 1.052583f, -0.204868f},
      {0.114503f, 0.786281f, 0.099216f},
      {-0.003882f, -0.048116f, 1.051998f}}},
    {"deuteranopia",
     {{0.367322f, 0.860646f, -0.227968f},
      {0.280085f, 0.672501f, 0.047413f},
      {-0.011820f, 0.042940f, 0.968881f}}},
    {"tritanopia",
     {{1.255528f, -0.076749f, -0.178779f},
      {-0.078411f, 0.930809f, 0.147602f},
      {0.004733f, 0.691367f, 0.303900f}}},
};

// CIE L* (0..100) of an sRGB pixel (0..255) as seen with the given vision.
float Lightness(const std::uint8_t* px, const Vision& v) {
  const Rgb lin = {ToLinear(px[0] / 255.f), ToLinear(px[1] / 255.f), ToLinear(px[2] / 255.f)};
  Rgb s{};
  for (int r = 0; r < 3; ++r)
    s[r] = std::clamp(v.m[r][0] * lin[0] + v.m[r][1] * lin[1] + v.m[r][2] * lin[2], 0.f, 1.f);
  const float y = 0.2126f * s[0] + 0.7152f * s[1] + 0.0722f * s[2];
  return y > 0.008856f ? 116.f * std::cbrt(y) - 16.f : 903.3f * y;
}

struct Shot {
  engine::Image img;
  const std::uint8_t* At(int x, int y) const {
    return &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * size_t(img.channels)];
  }
};

bool Take(engine::Harness& h, Shot& out) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bp-symbols-" + std::to_string(::getpid()) + ".png"))
          .string();
  std::vector<std::uint8_t> bytes;
  const bool ok =
      h.Screenshot(path) && engine::image::ReadFile(path, bytes) && engine::image::DecodePng(bytes, out.img);
  std::remove(path.c_str());
  return ok;
}

// Pixels of a cell's middle disc (its rim and sparkle lie outside), in row order; `cx`, `cy`,
// `half`: the cell's centre and half size in pixels.
template <class F>
std::vector<bool> Disc(const Shot& s, int cx, int cy, int half, F&& keep) {
  std::vector<bool> mask;
  const int r = half * 62 / 100;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x)
      mask.push_back((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && keep(s.At(x, y), x, y));
  return mask;
}

bool White(const std::uint8_t* p) { return std::min({p[0], p[1], p[2]}) > 200; }
bool Dark(const std::uint8_t* p) { return std::max({p[0], p[1], p[2]}) < 120; }

// The symbol's ink and its outline: the near-white and the dark pixels of the middle disc.
std::vector<bool> InkMask(const Shot& s, int cx, int cy, int half) {
  return Disc(s, cx, cy, half, [](const std::uint8_t* p, int, int) { return White(p); });
}
std::vector<bool> OutlineMask(const Shot& s, int cx, int cy, int half) {
  return Disc(s, cx, cy, half, [](const std::uint8_t* p, int, int) { return Dark(p); });
}

float Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
  int both = 0, any = 0;
  for (size_t i = 0; i < a.size(); ++i) both += a[i] && b[i], any += a[i] || b[i];
  return any ? float(both) / float(any) : 1.f;
}

int Count(const std::vector<bool>& m) { return int(std::count(m.begin(), m.end(), true)); }

// Mean lightness of the masked pixels (in Disc's order) as the vision sees them.
float MaskLightness(const Shot& s, int cx, int cy, int half, const std::vector<bool>& mask, const Vision& v) {
  const int r = half * 62 / 100;
  float sum = 0;
  int n = 0;
  Disc(s, cx, cy, half, [&](const std::uint8_t* p, int x, int y) {
    if (mask[size_t((y - cy + r) * 2 * r + (x - cx + r))]) sum += Lightness(p, v), ++n;
    return false;
  });
  return n ? sum / float(n) : 0.f;
}

}  // namespace

// Each colour's plain cell over its symbol twin, 0.8 units = 240 pixels wide (a 3x phone's
// size is about 150): the symbol shapes are measured from the picture, and each pair of
// colours must differ by symbol or by lightness in every simulated vision.
TEST(ColourSymbols, EveryPairStaysApartUnderSimulatedColourBlindness) {
  ASSERT_TRUE(engine::Atlas::Load(BP_ASSETS_DIR));
  static const char* kCells[] = {"cell_blue", "cell_orange", "cell_pink",  "cell_sky",
                                 "cell_red",  "cell_green",  "cell_violet"};
  engine::Scene::Register("SymbolSheet", [](engine::Scene& s) {
    auto* cam = s.CreateNode("Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 1;
    cam->background = engine::Color::FromHex("#141C3FFF");
    for (int i = 0; i < 7; ++i)
      for (int sym = 0; sym < 2; ++sym) {
        engine::Node* n = s.CreateNode(std::string(kCells[i]) + (sym ? "_sym" : ""));
        n->localPosition = engine::Vec3(float(i) - 3.f, sym ? -0.5f : 0.5f, 0);
        auto* sr = n->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(n->name);
        sr->size = {0.8f, 0.8f};
      }
  });
  engine::Harness::Options o;
  o.scene = "SymbolSheet";
  o.width = 2100;
  o.height = 600;
  o.render = true;
  engine::Harness h(o);
  ASSERT_TRUE(h.Ok());
  if (!h.Rendering()) GTEST_SKIP() << "no offscreen GL on this machine";
  h.Frames(2);
  Shot shot;
  ASSERT_TRUE(Take(h, shot));

  const int half = 120;
  auto centre = [](int i, bool sym) { return std::pair<int, int>{150 + 300 * i, sym ? 450 : 150}; };
  // The symbol's own pixels: where the twin differs from the plain cell, white (ink) or
  // dark (its halo).
  std::vector<std::vector<bool>> ink, halo;
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(kCells[i]);
    // Plain ints, not structured bindings: clang 14 cannot capture those in a lambda.
    const auto [sx, sy] = centre(i, true);
    const auto [plainX, plainY] = centre(i, false);
    const int x = sx, y = sy, px = plainX, py = plainY;
    auto differs = [&](const std::uint8_t* p, int xx, int yy) {
      const std::uint8_t* q = shot.At(xx - x + px, yy - y + py);
      return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
    };
    ink.push_back(Disc(shot, x, y, half, [&](const std::uint8_t* p, int xx, int yy) {
      return White(p) && differs(p, xx, yy);
    }));
    halo.push_back(Disc(shot, x, y, half, [&](const std::uint8_t* p, int xx, int yy) {
      return Dark(p) && differs(p, xx, yy);
    }));
    EXPECT_LT(Count(InkMask(shot, px, py, half)), 40) << "the plain cell shows a symbol";
    EXPECT_GT(Count(ink.back()), 1500) << "no symbol drawn";
    // Crisp: along each row, from the last ink pixel to the first halo pixel is at most a
    // few pixels (a picture scaled up 3x would blur over more).
    int edges = 0, widths = 0;
    for (int yy = y - half / 2; yy < y + half / 2; ++yy)
      for (int xx = x - half / 2; xx < x + half / 2; ++xx)
        if (White(shot.At(xx, yy)) && !White(shot.At(xx + 1, yy))) {
          int w = 1;
          while (w < 12 && !Dark(shot.At(xx + w, yy)) && !White(shot.At(xx + w, yy))) ++w;
          if (w < 12) ++edges, widths += w;
        }
    ASSERT_GT(edges, 20);
    EXPECT_LE(float(widths) / float(edges), 3.0f) << "the symbol's edge is blurred";
  }

  for (const Vision& v : kVisions) {
    SCOPED_TRACE(v.name);
    // The body's lightness as this vision sees it: the plain cell's middle.
    std::array<float, 7> body{};
    for (int i = 0; i < 7; ++i) {
      auto [x, y] = centre(i, false);
      float sum = 0;
      int n = 0;
      for (int yy = y - 30; yy < y + 30; ++yy)
        for (int xx = x - 30; xx < x + 30; ++xx) sum += Lightness(shot.At(xx, yy), v), ++n;
      body[size_t(i)] = sum / float(n);
      // The symbol stands out from its own body in this vision, by its fill or its halo.
      auto [sx, sy] = centre(i, true);
      const float inkL = MaskLightness(shot, sx, sy, half, ink[size_t(i)], v);
      const float haloL = MaskLightness(shot, sx, sy, half, halo[size_t(i)], v);
      EXPECT_GT(std::max(std::fabs(inkL - body[size_t(i)]), std::fabs(haloL - body[size_t(i)])), 25.f)
          << kCells[i] << ": the symbol melts into its cell";
    }
    for (int i = 0; i < 7; ++i)
      for (int j = i + 1; j < 7; ++j) {
        // Filled symbols all cover the middle; their outlines (the halo) tell them apart.
        const bool bySymbol = Overlap(halo[size_t(i)], halo[size_t(j)]) < 0.4f;
        const bool byLightness = std::fabs(body[size_t(i)] - body[size_t(j)]) >= 20.f;
        EXPECT_TRUE(bySymbol || byLightness) << kCells[i] << " and " << kCells[j] << " look alike";
      }
  }
  engine::Atlas::Clear();
}

class PreviewSymbolsTest : public BoardFixture {
 protected:
  void SetUp() override {
    engine::Harness::Options o;
    o.render = true;
    o.drawEveryFrame = false;  // software GL: only the screenshots are drawn
    o.settings.emplace(Accessibility::KEY_COLOUR_BLIND, 1);
    Boot(o);
  }
};

// A held red piece that would complete an orange row: the row's cells show the red symbol,
// the same shape as a placed red cell's and unlike the orange one's, so the preview reads
// without colour; switched off mid-game, every cell in play loses its symbol.
TEST_F(PreviewSymbolsTest, TheLinePreviewShowsTheHeldPiecesSymbol) {
  if (!H().Rendering()) GTEST_SKIP() << "no offscreen GL on this machine";
  StartPlain();
  FillRows({7}, {Index(3, 7), Index(4, 7)}, 1);
  Fill(Index(0, 0), 4);
  Fill(Index(7, 0), 1);
  Block* piece = Deal(TemplateOf({"##"}), 1, 4);
  ASSERT_NE(piece, nullptr);
  const engine::Vec2 finger = FingerFor(piece, Index(3, 7));
  H().PointerDown(SlotPoint(1));
  H().Frames(2);
  H().PointerMove(finger);
  H().Frames(30);

  Shot shot;
  ASSERT_TRUE(Take(H(), shot));
  const engine::Camera* cam = engine::Camera::Main();
  auto pixel = [&](int index) {
    const engine::Vec2 p = cam->WorldToScreen(engine::Vec3(CellPoint(index).x, CellPoint(index).y, 0));
    return std::pair<int, int>{int(std::lround(p.x)), shot.img.height - int(std::lround(p.y))};
  };
  const int half = int(
      std::lround((cam->WorldToScreen(engine::Vec3(0.4f, 0, 0)).x - cam->WorldToScreen(engine::Vec3()).x)));
  // A symbol's shape is told by its outline (filled symbols all cover the middle).
  auto maskOf = [&](int index) {
    auto [x, y] = pixel(index);
    return OutlineMask(shot, x, y, half);
  };
  const auto red = maskOf(Index(0, 0)), orange = maskOf(Index(7, 0));
  ASSERT_GT(Count(red), 100);
  ASSERT_LT(Overlap(red, orange), 0.4f);
  for (int c : {0, 1, 2, 5, 6, 7}) {
    SCOPED_TRACE(c);
    const auto m = maskOf(Index(c, 7));
    // A pixel's shift between cells blurs a thin outline's match: the same shape still
    // matches far better than another.
    EXPECT_GT(Overlap(m, red), Overlap(m, orange) + 0.3f)
        << "the row to clear does not show the held piece's symbol";
  }
  H().PointerMove(FingerFor(piece, Index(3, 2)));
  H().Frames(10);
  ASSERT_TRUE(Take(H(), shot));
  const auto back = maskOf(Index(0, 7));
  EXPECT_GT(Overlap(back, orange), Overlap(back, red) + 0.3f)
      << "moved away, the row shows its own symbol again";

  Accessibility::SetColourBlind(false);
  H().Frames(2);
  ASSERT_TRUE(Take(H(), shot));
  for (int index : {Index(0, 0), Index(7, 0), Index(0, 7)}) {
    auto [x, y] = pixel(index);
    EXPECT_LT(Count(OutlineMask(shot, x, y, half)) + Count(InkMask(shot, x, y, half)), 40) << index;
  }
  H().PointerUp(FingerFor(piece, Index(3, 2)));
  H().Frames(2);
}
