// The game's own sprites: jewel cells, the board and its wells, spawn slots, header, backdrop
// and bonus ribbons as shader-drawn shapes; badges and effect fragments painted at build time.
#include <string>
#include <vector>

#include "ArtRegistry.h"

namespace {

// --- palette ------------------------------------------------------------------------------

// One base colour per colour id, in ColorBlock order; saturated and mid-bright so that every
// one of them stands out from the navy board and from its neighbours.
// Each also has a twin with a symbol of its own (name + "_sym") for the colour-blind switch;
// the colours that colour-blind eyes confuse most (red, green, orange; blue, violet) get
// symbols of different outlines, not turns of one another.
struct JewelColour {
  const char* name;
  std::uint32_t base;
  int symbol;
};
constexpr JewelColour kJewels[] = {
    {"cell_blue", 0x2E6BFF, engine::ShapeStyle::Diamond},
    {"cell_orange", 0xFF8C1A, engine::ShapeStyle::Triangle},
    {"cell_pink", 0xFF4DB0, engine::ShapeStyle::Cross},
    {"cell_sky", 0x22CCF2, engine::ShapeStyle::Bars},
    {"cell_red", 0xEE2F3F, engine::ShapeStyle::Dot},
    {"cell_green", 0x3CCF4E, engine::ShapeStyle::Plus},
    {"cell_violet", 0x9A4BFF, engine::ShapeStyle::Ring},
};

constexpr RGBA kWhite{1, 1, 1, 1};
constexpr RGBA kBlack{0, 0, 0, 1};
const RGBA kNavy = RGBA::Hex(0x141C3F);
const RGBA kNavyDeep = RGBA::Hex(0x0B1130);

// --- shapes ------------------------------------------------------------------------------
// Drawn by the shader from these styles (lengths in the sprites' design pixels).

using engine::ShapeStyle;

// A cut-gem tile: deep body gradient, a lighter table facet, bevelled rim lit from the top
// left, a glossy top band and one sparkle. The tile leaves a small margin for its shadow so
// neighbouring cells on the 0.82 pitch read as separate stones.
ShapeStyle Jewel(RGBA base, float s) {
  const float half = s * 0.5f - 4.f;
  ShapeStyle j;
  j.inset = 4;
  j.radius = s * 0.17f;
  j.shadow = ShapeColour(kBlack.WithAlpha(0.45f));
  j.shadowY = 2.5f;
  j.shadowBlur = 3;
  j.top = ShapeColour(base.Shade(0.22f));
  j.bottom = ShapeColour(base.Shade(-0.35f));
  j.tableInset = s * 0.14f;
  j.tableRadius = s * 0.17f * 0.6f;
  j.tableCentre = ShapeColour(base.Shade(0.30f));
  j.tableEdge = ShapeColour(base.Shade(-0.12f));
  j.tableOpacity = 0.85f;
  j.tableLightX = 0.5f - 0.08f;
  j.tableLightY = 0.5f - 0.12f;
  j.tableLightRadius = 1.1f;
  j.crease = ShapeColour(base.Shade(-0.45f).WithAlpha(0.35f));
  j.creaseWidth = 1.5f;
  j.bevelWidth = s * 0.075f;
  j.bevelLight = ShapeColour(kWhite.WithAlpha(0.55f));
  j.bevelDark = ShapeColour(kBlack.WithAlpha(0.40f));
  j.gloss = ShapeColour(kWhite.WithAlpha(0.55f));
  j.glossInset = s * 0.06f;
  j.glossFrom = 0;
  j.glossTo = 0.475f;
  j.outline = ShapeColour(base.Shade(-0.6f).WithAlpha(0.7f));
  j.outlineWidth = 1.5f;
  j.sparkle = ShapeColour(kWhite.WithAlpha(0.85f));
  j.sparkleGlow = ShapeColour(kWhite.WithAlpha(0.5f));
  j.sparkleX = 0.5f - half * 0.55f / s;
  j.sparkleY = 0.5f - half * 0.58f / s;
  j.sparkleRadius = s * 0.05f;
  j.sparkleGlowRadius = s * 0.08f;
  return j;
}

// White with a dark halo: it stands out from every body, light or dark, in any colour vision.
ShapeStyle WithSymbol(ShapeStyle j, int symbol, float s) {
  j.symbol = symbol;
  j.symbolSize = 0.5f;
  j.symbolInk = ShapeColour(kWhite.WithAlpha(0.95f));
  j.symbolHalo = ShapeColour(RGBA::Hex(0x0B1130, 0.75f));
  j.symbolHaloWidth = s * 0.035f;
  return j;
}

// --- board -------------------------------------------------------------------------------

ShapeStyle Board(float s) {
  ShapeStyle b = shapes::Flat(kNavy.Shade(0.06f), kNavyDeep, s * 0.06f, 3, RGBA::Hex(0x6A7BD8, 0.45f), 2);
  b.shadow = ShapeColour(kBlack.WithAlpha(0.5f));
  b.shadowY = 2;
  b.shadowBlur = 3;
  // Soft inner shadow: darkness inside the rim fading towards the middle.
  b.innerShadow = ShapeColour(kBlack.WithAlpha(0.55f));
  b.innerShadowWidth = s * 0.06f;
  return b;
}

ShapeStyle Well(float s) {
  ShapeStyle w = shapes::Flat(RGBA::Hex(0x080C24), RGBA::Hex(0x18224E), s * 0.15f, 4);
  // Inset: shadow on the top rim, faint light on the bottom rim (light comes from above).
  w.bevelWidth = s * 0.07f;
  w.bevelLight = ShapeColour(RGBA::Hex(0x7C8CFF, 0.22f));
  w.bevelDark = ShapeColour(kBlack.WithAlpha(0.5f));
  w.lightX = 0.3f;
  w.lightY = 1;
  return w;
}

ShapeStyle Slot(float s) {
  return shapes::Flat(RGBA::Hex(0x5566CC, 0.22f), RGBA::Hex(0x2A3377, 0.16f), s * 0.16f, 4, RGBA::Hex(0x9AA8FF, 0.22f));
}

ShapeStyle Backdrop() {
  ShapeStyle b = shapes::Flat(RGBA::Hex(0x2A1F66), RGBA::Hex(0x0A0F2E), 0);
  // A faint glow behind the score area.
  b.glow = ShapeColour(RGBA::Hex(0x6A4CE0, 0.35f));
  b.glowX = 0.5f;
  b.glowY = 0.18f;
  b.glowRX = 0.75f;
  b.glowRY = 0.375f;
  return b;
}

ShapeStyle HeaderBar(float h) {
  ShapeStyle b = shapes::Flat(RGBA::Hex(0x1A2255, 0.62f), RGBA::Hex(0x0A0F2E, 0.62f), h, 3, RGBA::Hex(0x8C9CFF, 0.30f));
  b.gloss = ShapeColour(kWhite.WithAlpha(0.12f));
  b.glossInset = 3;
  b.glossTo = 0.5f;
  return b;
}

// A ribbon with folded tails; its word is a label drawn over it from the font.
ShapeStyle Banner(float h, RGBA top, RGBA bottom, RGBA rim) {
  ShapeStyle b;
  b.kind = ShapeStyle::Ribbon;
  b.inset = 4;  // the tails' ends from the quad's sides
  b.radius = h * 0.08f;
  b.top = ShapeColour(top);
  b.bottom = ShapeColour(bottom);
  b.shadow = ShapeColour(kBlack.WithAlpha(0.4f));
  b.shadowY = 3;
  b.shadowBlur = 4;
  b.bevelWidth = h * 0.06f;
  b.bevelLight = ShapeColour(kWhite.WithAlpha(0.45f));
  b.bevelDark = ShapeColour(kBlack.WithAlpha(0.3f));
  b.gloss = ShapeColour(kWhite.WithAlpha(0.35f));
  b.glossInset = 3;
  b.glossTo = 0.5f;
  b.outline = ShapeColour(rim.WithAlpha(0.9f));
  b.outlineWidth = 2;
  b.tailTop = ShapeColour(bottom.Shade(-0.15f));
  b.tailBottom = ShapeColour(bottom.Shade(-0.45f));
  b.fold = ShapeColour(bottom.Shade(-0.6f));
  return b;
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
  // Cells: 96 design pixels shown 0.8 units wide.
  for (const JewelColour& j : kJewels) {
    RegisterShape({j.name, 96, 96, 120.f}, Jewel(RGBA::Hex(j.base), 96));
    RegisterShape({std::string(j.name) + "_sym", 96, 96, 120.f},
                  WithSymbol(Jewel(RGBA::Hex(j.base), 96), j.symbol, 96));
  }
  RegisterShape({"board_well", 96, 96, 120.f}, Well(96));
  RegisterShape({"board_bg", 192, 192, 192.f / 6.9f}, Board(192));
  RegisterShape({"slot_bg", 128, 128, 128.f / 2.2f}, Slot(128));
  RegisterArt({"rotate_icon", 64, 64, 160.f, PaintRotateIcon});
  RegisterArt({"crown", 64, 64, 128.f, PaintCrown});
  RegisterShape({"header_bar", 256, 64, 64.f}, HeaderBar(64));
  RegisterShape({"bg_gradient", 32, 64, 32.f / 7.2f}, Backdrop());

  // Bonus ribbons for 2, 3 and 4 lines: 3.2 x 0.96 units, narrow enough to stay on a 7.2-unit
  // screen when centred over any column but the outermost (which the game moves inwards).
  RegisterShape({"bonus_2", 400, 120, 125.f}, Banner(120, RGBA::Hex(0x4BE38A), RGBA::Hex(0x119E5A), RGBA::Hex(0x0B6B3C)));
  RegisterShape({"bonus_3", 400, 120, 125.f}, Banner(120, RGBA::Hex(0x55A8FF), RGBA::Hex(0x3D3FD8), RGBA::Hex(0x1F1F8A)));
  RegisterShape({"bonus_4", 400, 120, 125.f}, Banner(120, RGBA::Hex(0xFFC93C), RGBA::Hex(0xF0504A), RGBA::Hex(0x8A1F3A)));

  RegisterArt({"fx_shard", 32, 32, 160.f, PaintShard});
  RegisterArt({"particle", 32, 32, 160.f, PaintParticle});
}
