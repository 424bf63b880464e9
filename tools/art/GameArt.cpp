// The game's own sprites: jewel cells, the board and its wells, spawn slots, badges, bonus
// banners, effect fragments and the screen backdrop, all painted in code at build time.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "ArtRegistry.h"

namespace {

// --- palette ------------------------------------------------------------------------------

// One base colour per colour id, in ColorBlock order; saturated and mid-bright so that every
// one of them stands out from the navy board and from its neighbours.
struct Jewel {
  const char* name;
  std::uint32_t base;
};
constexpr Jewel kJewels[] = {
    {"cell_blue", 0x2E6BFF},  {"cell_orange", 0xFF8C1A}, {"cell_pink", 0xFF4DB0}, {"cell_sky", 0x22CCF2},
    {"cell_red", 0xEE2F3F},   {"cell_green", 0x3CCF4E},  {"cell_violet", 0x9A4BFF},
};

constexpr RGBA kWhite{1, 1, 1, 1};
constexpr RGBA kBlack{0, 0, 0, 1};
const RGBA kNavy = RGBA::Hex(0x141C3F);
const RGBA kNavyDeep = RGBA::Hex(0x0B1130);

// --- text ----------------------------------------------------------------------------------
// Banner words are drawn with the system's Lato Black through a signed distance field, so the
// canvas can fill, outline and shadow them like any other shape.

const std::vector<unsigned char>* FontBytes() {
  static std::unique_ptr<std::vector<unsigned char>> bytes = [] {
    const char* paths[] = {"/usr/share/fonts/truetype/lato/Lato-Black.ttf",
                           "/usr/share/fonts/truetype/lato/Lato-Heavy.ttf",
                           "/usr/share/fonts/truetype/lato/Lato-Bold.ttf"};
    for (const char* p : paths) {
      std::ifstream f(p, std::ios::binary);
      if (!f) continue;
      auto v = std::make_unique<std::vector<unsigned char>>(std::istreambuf_iterator<char>(f),
                                                            std::istreambuf_iterator<char>());
      if (!v->empty()) return v;
    }
    std::fprintf(stderr, "art_tool: no Lato font found; banners are drawn without words\n");
    return std::unique_ptr<std::vector<unsigned char>>();
  }();
  return bytes.get();
}

// The distance field of `text` laid out centred on cx with its baseline at baseY, at most
// maxWidth wide. Null when no font is available.
Sdf TextShape(const std::string& text, int canvasW, int canvasH, float cx, float baseY, float pixelHeight,
              float maxWidth) {
  const std::vector<unsigned char>* bytes = FontBytes();
  if (!bytes) return nullptr;
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) return nullptr;

  float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  auto measure = [&](float s) {
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&font, text[i], &adv, &lsb);
      w += float(adv) * s;
      if (i + 1 < text.size()) w += float(stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1])) * s;
    }
    return w;
  };
  float width = measure(scale);
  if (width > maxWidth) {
    scale *= maxWidth / width;
    width = maxWidth;
  }

  constexpr int kPad = 14;
  constexpr float kOnEdge = 128.f, kDistScale = 128.f / kPad;
  auto grid = std::make_shared<std::vector<float>>(size_t(canvasW) * size_t(canvasH), float(kPad));
  float penX = cx - width * 0.5f;
  for (size_t i = 0; i < text.size(); ++i) {
    int gw = 0, gh = 0, xoff = 0, yoff = 0;
    unsigned char* bmp =
        stbtt_GetCodepointSDF(&font, scale, text[i], kPad, (unsigned char)kOnEdge, kDistScale, &gw, &gh, &xoff, &yoff);
    if (bmp) {
      int ox = int(std::lround(penX)) + xoff, oy = int(std::lround(baseY)) + yoff;
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          int X = ox + x, Y = oy + y;
          if (X < 0 || Y < 0 || X >= canvasW || Y >= canvasH) continue;
          float d = (kOnEdge - float(bmp[y * gw + x])) / kDistScale;
          float& g = (*grid)[size_t(Y) * size_t(canvasW) + size_t(X)];
          g = std::min(g, d);
        }
      stbtt_FreeSDF(bmp, nullptr);
    }
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&font, text[i], &adv, &lsb);
    penX += float(adv) * scale;
    if (i + 1 < text.size()) penX += float(stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1])) * scale;
  }

  // Bilinear lookup; the samples sit at pixel centres.
  return [grid, canvasW, canvasH](float x, float y) {
    float fx = std::clamp(x - 0.5f, 0.f, float(canvasW - 1)), fy = std::clamp(y - 0.5f, 0.f, float(canvasH - 1));
    int x0 = int(fx), y0 = int(fy);
    int x1 = std::min(x0 + 1, canvasW - 1), y1 = std::min(y0 + 1, canvasH - 1);
    float tx = fx - float(x0), ty = fy - float(y0);
    auto at = [&](int X, int Y) { return (*grid)[size_t(Y) * size_t(canvasW) + size_t(X)]; };
    float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
    float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
    return top + (bottom - top) * ty;
  };
}

// --- cells ---------------------------------------------------------------------------------

// A cut-gem tile: deep body gradient, a lighter table facet, bevelled rim lit from the top
// left, a glossy top band and one sparkle. The tile leaves a small margin for its shadow so
// neighbouring cells on the 0.82 pitch read as separate stones.
void PaintJewel(Canvas& c, RGBA base) {
  const float s = float(c.Width());
  const float cx = s * 0.5f, cy = s * 0.5f - 1.f;
  const float half = s * 0.5f - 4.f, radius = s * 0.17f;
  Sdf body = sdf::RoundRect(cx, cy, half, half, radius);

  c.DropShadow(body, 0, 2.5f, 3.f, kBlack.WithAlpha(0.45f));
  c.Fill(body, paint::Vertical(cy - half, base.Shade(0.22f), cy + half, base.Shade(-0.35f)));

  // The table: a smaller facet in the middle, lit from its centre, framed by a soft crease.
  Sdf table = sdf::RoundRect(cx, cy + 1.f, half - s * 0.14f, half - s * 0.14f, radius * 0.6f);
  c.Fill(table, paint::Radial(cx - s * 0.08f, cy - s * 0.12f, half * 1.1f, base.Shade(0.30f), base.Shade(-0.12f)),
         Blend::Normal, 0.85f);
  c.Stroke(table, 1.5f, base.Shade(-0.45f).WithAlpha(0.35f));

  c.Bevel(body, s * 0.075f, kWhite.WithAlpha(0.55f), kBlack.WithAlpha(0.40f));
  c.InnerHighlight(body, s * 0.06f, kWhite.WithAlpha(0.55f), cy - half, cy - half * 0.05f);
  c.Stroke(body, 1.5f, base.Shade(-0.6f).WithAlpha(0.7f), true);

  // Sparkle in the lit corner.
  c.Fill(sdf::Circle(cx - half * 0.55f, cy - half * 0.58f, s * 0.05f), kWhite.WithAlpha(0.85f));
  c.Glow(sdf::Circle(cx - half * 0.55f, cy - half * 0.58f, s * 0.03f), s * 0.08f, kWhite.WithAlpha(0.5f));
}

// --- board -------------------------------------------------------------------------------

void PaintBoard(Canvas& c) {
  const float s = float(c.Width()), cx = s * 0.5f, cy = s * 0.5f;
  const float half = s * 0.5f - 3.f, radius = s * 0.06f;
  Sdf panel = sdf::RoundRect(cx, cy, half, half, radius);
  c.DropShadow(panel, 0, 2, 3, kBlack.WithAlpha(0.5f));
  c.Fill(panel, paint::Vertical(cy - half, kNavy.Shade(0.06f), cy + half, kNavyDeep));
  // Soft inner shadow: darkness inside the rim fading towards the middle.
  c.Cover(
      [&](float x, float y) {
        float d = panel(x, y);
        if (d > 0) return 0.f;
        float t = 1.f - std::clamp(-d / (s * 0.06f), 0.f, 1.f);
        return t * t;
      },
      paint::Solid(kBlack.WithAlpha(0.55f)), Blend::Inside, 1);
  c.Stroke(panel, 2.f, RGBA::Hex(0x6A7BD8, 0.45f), true);
}

void PaintWell(Canvas& c) {
  const float s = float(c.Width()), cx = s * 0.5f, cy = s * 0.5f;
  const float half = s * 0.5f - 4.f, radius = s * 0.15f;
  Sdf well = sdf::RoundRect(cx, cy, half, half, radius);
  c.Fill(well, paint::Vertical(cy - half, RGBA::Hex(0x080C24), cy + half, RGBA::Hex(0x18224E)));
  // Inset: shadow on the top rim, faint light on the bottom rim (light comes from above).
  c.Bevel(well, s * 0.07f, RGBA::Hex(0x7C8CFF, 0.22f), kBlack.WithAlpha(0.5f), 0.3f, 1.f);
}

void PaintSlot(Canvas& c) {
  const float s = float(c.Width()), cx = s * 0.5f, cy = s * 0.5f;
  const float half = s * 0.5f - 4.f;
  Sdf slot = sdf::RoundRect(cx, cy, half, half, s * 0.16f);
  c.Fill(slot, paint::Vertical(cy - half, RGBA::Hex(0x5566CC, 0.22f), cy + half, RGBA::Hex(0x2A3377, 0.16f)));
  c.Stroke(slot, 2.f, RGBA::Hex(0x9AA8FF, 0.22f), true);
}

void PaintBackdrop(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  c.Fill(sdf::RoundRect(w * 0.5f, h * 0.5f, w, h, 0),
         paint::Vertical(0, RGBA::Hex(0x2A1F66), h, RGBA::Hex(0x0A0F2E)));
  // A faint glow behind the score area.
  c.Fill(sdf::Circle(w * 0.5f, h * 0.18f, w * 0.75f), paint::Radial(w * 0.5f, h * 0.18f, w * 0.75f,
                                                                      RGBA::Hex(0x6A4CE0, 0.35f), RGBA::Hex(0x6A4CE0, 0)));
}

void PaintHeaderBar(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  Sdf bar = sdf::RoundRect(w * 0.5f, h * 0.5f, w * 0.5f - 3, h * 0.5f - 3, h * 0.5f - 3);
  c.Fill(bar, paint::Vertical(3, RGBA::Hex(0x1A2255, 0.62f), h - 3, RGBA::Hex(0x0A0F2E, 0.62f)));
  c.Stroke(bar, 2.f, RGBA::Hex(0x8C9CFF, 0.30f), true);
  c.InnerHighlight(bar, 3, kWhite.WithAlpha(0.12f), 3, h * 0.5f);
}

// --- badges --------------------------------------------------------------------------------

void PaintRotateIcon(Canvas& c) {
  const float s = float(c.Width()), cx = s * 0.5f, cy = s * 0.5f, r = s * 0.5f - 3;
  Sdf disc = sdf::Circle(cx, cy, r);
  const RGBA teal = RGBA::Hex(0x19B7C8);
  c.DropShadow(disc, 0, 1.5f, 2, kBlack.WithAlpha(0.45f));
  c.Fill(disc, paint::Vertical(cy - r, teal.Shade(0.3f), cy + r, teal.Shade(-0.3f)));
  c.Bevel(disc, s * 0.07f, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.35f));
  c.Stroke(disc, 2.f, kWhite.WithAlpha(0.9f), true);

  // The arrow: three quarters of a ring, open at the top right, with a head at its end.
  const float ar = r * 0.52f, thick = s * 0.12f;
  Sdf ring = sdf::Ring(cx, cy, ar, thick);
  Sdf gap = sdf::Polygon({{cx, cy}, {cx + s, cy - s * 0.05f}, {cx + s, cy - s}, {cx + s * 0.1f, cy - s}});
  Sdf arc = sdf::Subtract(ring, gap);
  const float hx = cx + ar * 1.0f, hy = cy - s * 0.02f;
  Sdf head = sdf::Polygon({{hx - thick * 1.3f, hy}, {hx + thick * 1.3f, hy}, {hx, hy - thick * 1.5f}});
  Sdf arrow = sdf::Union(arc, head);
  c.Fill(arrow, kWhite);
}

void PaintCrown(Canvas& c) {
  const float s = float(c.Width());
  const RGBA gold = RGBA::Hex(0xFFC526);
  Sdf crown = sdf::Polygon({{s * 0.12f, s * 0.30f},
                            {s * 0.32f, s * 0.50f},
                            {s * 0.50f, s * 0.20f},
                            {s * 0.68f, s * 0.50f},
                            {s * 0.88f, s * 0.30f},
                            {s * 0.80f, s * 0.74f},
                            {s * 0.20f, s * 0.74f}});
  crown = sdf::Union(crown, sdf::RoundRect(s * 0.5f, s * 0.80f, s * 0.31f, s * 0.06f, s * 0.03f));
  crown = sdf::Offset(crown, s * 0.02f);  // rounds the tips a little
  c.DropShadow(crown, 0, 2, 2.5f, kBlack.WithAlpha(0.45f));
  c.Fill(crown, paint::Vertical(s * 0.18f, gold.Shade(0.45f), s * 0.86f, RGBA::Hex(0xE08A00)));
  c.Bevel(crown, s * 0.05f, kWhite.WithAlpha(0.6f), RGBA::Hex(0x7A3D00, 0.5f));
  for (float x : {0.12f, 0.50f, 0.88f}) {
    float y = x == 0.50f ? 0.20f : 0.30f;
    c.Fill(sdf::Circle(s * x, s * y, s * 0.055f), gold.Shade(0.5f));
  }
  c.Fill(sdf::Circle(s * 0.5f, s * 0.60f, s * 0.07f), paint::Radial(s * 0.48f, s * 0.58f, s * 0.08f,
                                                                    RGBA::Hex(0xFF7AA8), RGBA::Hex(0xD0145A)));
  c.Stroke(crown, 1.5f, RGBA::Hex(0x8A4A00, 0.8f), true);
}

// --- bonus banners ------------------------------------------------------------------------

// A ribbon with folded tails and its word in bold white letters with a coloured rim.
void PaintBanner(Canvas& c, const std::string& word, RGBA top, RGBA bottom, RGBA rim) {
  const float w = float(c.Width()), h = float(c.Height());
  const float bandTop = h * 0.22f, bandBottom = h * 0.84f, bandHalfW = w * 0.40f;
  const float mid = (bandTop + bandBottom) * 0.5f;

  // Tails behind the band: notched ends, darker, and a fold triangle where they tuck under.
  for (float sign : {-1.f, 1.f}) {
    float inner = w * 0.5f + sign * (bandHalfW - w * 0.06f);
    float outer = w * 0.5f + sign * (w * 0.5f - 4);
    Sdf tail = sdf::Polygon({{inner, bandTop + h * 0.10f},
                             {outer, bandTop + h * 0.10f},
                             {outer - sign * w * 0.045f, mid + h * 0.08f},
                             {outer, bandBottom + h * 0.10f},
                             {inner, bandBottom + h * 0.10f}});
    c.DropShadow(tail, 0, 2, 3, kBlack.WithAlpha(0.35f));
    c.Fill(tail, paint::Vertical(bandTop, bottom.Shade(-0.15f), bandBottom, bottom.Shade(-0.45f)));
    float edge = w * 0.5f + sign * bandHalfW;
    Sdf fold = sdf::Polygon(
        {{edge, bandBottom}, {edge - sign * w * 0.06f, bandBottom + h * 0.10f}, {edge - sign * w * 0.06f, bandBottom}});
    c.Fill(fold, bottom.Shade(-0.6f));
  }

  Sdf band = sdf::RoundRect(w * 0.5f, mid, bandHalfW, (bandBottom - bandTop) * 0.5f, h * 0.08f);
  c.DropShadow(band, 0, 3, 4, kBlack.WithAlpha(0.4f));
  c.Fill(band, paint::Vertical(bandTop, top, bandBottom, bottom));
  c.Bevel(band, h * 0.06f, kWhite.WithAlpha(0.45f), kBlack.WithAlpha(0.3f));
  c.InnerHighlight(band, 3, kWhite.WithAlpha(0.35f), bandTop, mid);
  c.Stroke(band, 2.f, rim.WithAlpha(0.9f), true);

  // The word rides a little above the band's centre and overhangs it, as stickers do.
  const float textH = h * 0.62f;
  Sdf text = TextShape(word, c.Width(), c.Height(), w * 0.5f, mid + textH * 0.36f, textH, w * 0.74f);
  if (!text) return;
  c.DropShadow(sdf::Offset(text, 5.f), 0, 3.f, 3.f, kBlack.WithAlpha(0.5f));
  c.Fill(sdf::Offset(text, 5.f), rim.Shade(-0.35f));
  c.Fill(text, paint::Vertical(mid - textH * 0.4f, kWhite, mid + textH * 0.4f, RGBA::Hex(0xFFF1B8)));
  c.InnerHighlight(text, 0, kWhite.WithAlpha(0.5f), mid - textH * 0.4f, mid);
}

// --- effects -------------------------------------------------------------------------------

void PaintShard(Canvas& c) {
  const float s = float(c.Width());
  Sdf shard = sdf::Polygon({{s * 0.18f, s * 0.30f},
                            {s * 0.55f, s * 0.10f},
                            {s * 0.88f, s * 0.38f},
                            {s * 0.72f, s * 0.86f},
                            {s * 0.30f, s * 0.78f}});
  // White to light grey so a runtime tint keeps a lit face and a shaded face.
  c.Fill(shard, paint::Linear(s * 0.2f, s * 0.15f, kWhite, s * 0.75f, s * 0.85f, RGBA(0.72f, 0.72f, 0.76f, 1)));
  Sdf facet = sdf::Polygon({{s * 0.18f, s * 0.30f}, {s * 0.55f, s * 0.10f}, {s * 0.50f, s * 0.45f}});
  c.Fill(facet, kWhite.WithAlpha(0.9f));
}

void PaintParticle(Canvas& c) {
  const float s = float(c.Width()), r = s * 0.5f - 1;
  c.Fill(sdf::Circle(s * 0.5f, s * 0.5f, r),
         paint::Radial(s * 0.5f, s * 0.5f, r, kWhite, kWhite.WithAlpha(0)));
}

}  // namespace

ART_SPRITES(RegisterGameArt) {
  // Cells: 96 px shown 0.8 units wide.
  for (const Jewel& j : kJewels) {
    RGBA base = RGBA::Hex(j.base);
    RegisterArt({j.name, 96, 96, 120.f, [base](Canvas& c) { PaintJewel(c, base); }});
  }
  RegisterArt({"board_well", 96, 96, 120.f, PaintWell});
  // Kept small and stretched to its place; the panel is flat enough to scale up cleanly.
  RegisterArt({"board_bg", 192, 192, 192.f / 6.9f, PaintBoard});
  RegisterArt({"slot_bg", 128, 128, 128.f / 2.2f, PaintSlot});
  RegisterArt({"rotate_icon", 64, 64, 160.f, PaintRotateIcon});
  RegisterArt({"crown", 64, 64, 128.f, PaintCrown});
  RegisterArt({"header_bar", 256, 64, 64.f, PaintHeaderBar});
  RegisterArt({"bg_gradient", 32, 64, 32.f / 7.2f, PaintBackdrop});

  // Bonus pictures for 2, 3 and 4 lines: 3.2 x 0.96 units, narrow enough to stay on a 7.2-unit
  // screen when centred over any column but the outermost (which the game moves inwards).
  RegisterArt({"bonus_2", 400, 120, 125.f, [](Canvas& c) {
                 PaintBanner(c, "Great!", RGBA::Hex(0x4BE38A), RGBA::Hex(0x119E5A), RGBA::Hex(0x0B6B3C));
               }});
  RegisterArt({"bonus_3", 400, 120, 125.f, [](Canvas& c) {
                 PaintBanner(c, "Excellent!", RGBA::Hex(0x55A8FF), RGBA::Hex(0x3D3FD8), RGBA::Hex(0x1F1F8A));
               }});
  RegisterArt({"bonus_4", 400, 120, 125.f, [](Canvas& c) {
                 PaintBanner(c, "Amazing!", RGBA::Hex(0xFFC93C), RGBA::Hex(0xF0504A), RGBA::Hex(0x8A1F3A));
               }});

  RegisterArt({"fx_shard", 32, 32, 160.f, PaintShard});
  RegisterArt({"particle", 32, 32, 160.f, PaintParticle});
}
