// The screens' sprites: panels, pill and round buttons and badges drawn by the shader; the
// icons, trophy parts and confetti painted onto the small page.
#include "ArtRegistry.h"

namespace {

constexpr RGBA kWhite{1, 1, 1, 1};
constexpr RGBA kBlack{0, 0, 0, 1};

using engine::ShapeStyle;

// The popups' frame: a deep blue gradient with a pale rim and a faint light over its top.
ShapeStyle Panel() {
  // The 192 repeats the width that ui_panel is registered with below, giving a corner radius of
  // 192 * 0.09 = 17.28 pixels. If that width changes, change it here too, or the corners lose
  // their proportion.
  ShapeStyle s = shapes::Flat(RGBA::Hex(0x2A3272), RGBA::Hex(0x141A48), 192 * 0.09f, 6, RGBA::Hex(0x8C9CFF, 0.5f), 3);
  s.shadow = ShapeColour(kBlack.WithAlpha(0.55f));
  s.shadowY = 4;
  s.shadowBlur = 5;
  s.gloss = ShapeColour(kWhite.WithAlpha(0.10f));
  s.glossInset = 4;
  s.glossTo = 0.3f;
  return s;
}

// A raised button face: gradient, bevel lit from the top left, a white rim and a shadow.
// radius past half the short side makes a pill, or a disc on a square.
ShapeStyle Button(RGBA top, RGBA bottom, float inset, float bevel, RGBA rim, float shadowY) {
  // The radius of 1000 is far past half of any side used here, so one style serves both the 240 x
  // 84 pill and the 96 x 96 disc.
  ShapeStyle s = shapes::Flat(top, bottom, 1000, inset, rim, 2);
  s.shadow = ShapeColour(kBlack.WithAlpha(0.5f));
  s.shadowY = shadowY;
  s.shadowBlur = 3;
  s.bevelWidth = bevel;
  s.bevelLight = ShapeColour(kWhite.WithAlpha(0.45f));
  s.bevelDark = ShapeColour(kBlack.WithAlpha(0.3f));
  return s;
}

ShapeStyle Badge() {
  return shapes::Flat(RGBA::Hex(0xFF5A6A), RGBA::Hex(0xC8102E), 1000, 3, kWhite, 3);
}

// --- icons: white shapes drawn on a button ------------------------------------------------------

void PaintPause(Canvas& c) {
  // The icon painters take their scale from the width alone, so they need a square canvas.
  // RoundRect takes a centre and half sizes: the bars span 0.25 to 0.43 and 0.57 to 0.75 of the
  // side.
  const float s = float(c.Width());
  c.Fill(sdf::RoundRect(s * 0.34f, s * 0.5f, s * 0.09f, s * 0.3f, s * 0.04f), kWhite);
  c.Fill(sdf::RoundRect(s * 0.66f, s * 0.5f, s * 0.09f, s * 0.3f, s * 0.04f), kWhite);
}

void PaintHome(Canvas& c) {
  const float s = float(c.Width());
  Sdf roof = sdf::Offset(sdf::Polygon({{s * 0.5f, s * 0.14f}, {s * 0.9f, s * 0.5f}, {s * 0.1f, s * 0.5f}}), s * 0.02f);
  // The body starts at 0.64 - 0.2 = 0.44, above the roof's base at 0.5, so the two overlap and no
  // seam shows.
  Sdf body = sdf::RoundRect(s * 0.5f, s * 0.64f, s * 0.28f, s * 0.2f, s * 0.03f);
  // The door reaches down to 0.72 + 0.14 = 0.86, past the body's bottom at 0.84. Subtracting it
  // therefore leaves an open doorway with no sliver of wall under it.
  Sdf door = sdf::RoundRect(s * 0.5f, s * 0.72f, s * 0.08f, s * 0.14f, s * 0.02f);
  c.Fill(sdf::Subtract(sdf::Union(roof, body), door), kWhite);
}

void PaintGear(Canvas& c) {
  const float s = float(c.Width()), cx = s * 0.5f, cy = s * 0.5f;
  // The offset grows the star, so the tips reach 0.44 + 0.02 = 0.46 of the side from the centre,
  // just inside the canvas edge at 0.5.
  Sdf teeth = sdf::Offset(sdf::Star(cx, cy, s * 0.44f, s * 0.33f, 8), s * 0.02f);
  c.Fill(sdf::Subtract(teeth, sdf::Circle(cx, cy, s * 0.14f)), kWhite);
}

void PaintSpeaker(Canvas& c, bool on) {
  const float s = float(c.Width());
  Sdf box = sdf::RoundRect(s * 0.24f, s * 0.5f, s * 0.09f, s * 0.12f, s * 0.02f);
  Sdf cone = sdf::Polygon({{s * 0.24f, s * 0.38f}, {s * 0.5f, s * 0.16f}, {s * 0.5f, s * 0.84f}, {s * 0.24f, s * 0.62f}});
  c.Fill(sdf::Union(box, cone), kWhite);
  if (on) {
    for (float r : {0.16f, 0.28f}) {
      // The rectangle's left edge is 0.85 - 0.32 = 0.53, just right of the rings' centre at 0.52,
      // so only their right-hand arcs remain, clear of the cone that ends at 0.5. Its other edges
      // lie on or beyond the canvas.
      Sdf arc = sdf::Intersect(sdf::Ring(s * 0.52f, s * 0.5f, s * r, s * 0.06f),
                               sdf::RoundRect(s * 0.85f, s * 0.5f, s * 0.32f, s * 0.5f, 0));
      c.Fill(arc, kWhite);
    }
  } else {
    c.Fill(sdf::Capsule(s * 0.62f, s * 0.36f, s * 0.86f, s * 0.64f, s * 0.045f), kWhite);
    c.Fill(sdf::Capsule(s * 0.86f, s * 0.36f, s * 0.62f, s * 0.64f, s * 0.045f), kWhite);
  }
}

void PaintNote(Canvas& c, bool on) {
  const float s = float(c.Width());
  Sdf heads = sdf::Union(sdf::Circle(s * 0.32f, s * 0.72f, s * 0.11f), sdf::Circle(s * 0.7f, s * 0.64f, s * 0.11f));
  Sdf stems = sdf::Union(sdf::Capsule(s * 0.42f, s * 0.72f, s * 0.42f, s * 0.24f, s * 0.04f),
                         sdf::Capsule(s * 0.8f, s * 0.64f, s * 0.8f, s * 0.16f, s * 0.04f));
  // The beam's ends match the outer sides of the stems: 0.42 - 0.04 = 0.38 and 0.8 + 0.04 = 0.84.
  // It climbs 0.08 to the right, as much as the right note sits above the left one; move stems and
  // beam together.
  Sdf beam = sdf::Polygon({{s * 0.38f, s * 0.2f}, {s * 0.84f, s * 0.12f}, {s * 0.84f, s * 0.24f}, {s * 0.38f, s * 0.32f}});
  c.Fill(sdf::Union(sdf::Union(heads, stems), beam), kWhite);
  if (!on) {
    // Painted after the white note so that the slash lies on top of it.
    c.Fill(sdf::Capsule(s * 0.14f, s * 0.14f, s * 0.86f, s * 0.86f, s * 0.05f), RGBA::Hex(0xFF5A6A));
  }
}

// A phone with the short strokes of a buzz beside it (its switch dims it when off).
void PaintPhone(Canvas& c) {
  const float s = float(c.Width());
  Sdf body = sdf::Subtract(sdf::RoundRect(s * 0.5f, s * 0.5f, s * 0.17f, s * 0.3f, s * 0.06f),
                           sdf::RoundRect(s * 0.5f, s * 0.47f, s * 0.1f, s * 0.2f, s * 0.02f));
  c.Fill(sdf::Union(body, sdf::Circle(s * 0.5f, s * 0.73f, s * 0.035f)), kWhite);
  for (float side : {-1.0f, 1.0f})
    for (float dx : {0.26f, 0.37f}) {
      // The strokes nearer the phone are the longer ones: dx 0.26 puts them at 0.24 and 0.76 with
      // half height 0.14, dx 0.37 at 0.13 and 0.87 with 0.08.
      float x = s * (0.5f + side * dx), h = dx < 0.3f ? 0.14f : 0.08f;
      c.Fill(sdf::Capsule(x, s * (0.5f - h), x, s * (0.5f + h), s * 0.035f), kWhite);
    }
}

void PaintStar(Canvas& c) {
  const float s = float(c.Width());
  // The centre is a little below the middle because a five-pointed star standing on two points
  // reaches 0.42 above its centre but only about 0.34 below it.
  c.Fill(sdf::Offset(sdf::Star(s * 0.5f, s * 0.53f, s * 0.42f, s * 0.18f, 5), s * 0.015f), kWhite);
}

void PaintClose(Canvas& c) {
  const float s = float(c.Width());
  c.Fill(sdf::Union(sdf::Capsule(s * 0.28f, s * 0.28f, s * 0.72f, s * 0.72f, s * 0.07f),
                    sdf::Capsule(s * 0.72f, s * 0.28f, s * 0.28f, s * 0.72f, s * 0.07f)),
         kWhite);
}

// --- trophy parts --------------------------------------------------------------------------

const RGBA kGold = RGBA::Hex(0xFFC526);

void PaintCupBody(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  // The clip rectangle starts at 0.6 - 0.42 = 0.18 of the height, level with the circle's centre,
  // so the bowl is a half disc. The rounded bar, as wide as the disc, covers its flat cut as the
  // lip.
  Sdf bowl = sdf::Union(sdf::RoundRect(w * 0.5f, h * 0.2f, w * 0.46f, h * 0.1f, h * 0.04f),
                        sdf::Intersect(sdf::Circle(w * 0.5f, h * 0.18f, w * 0.46f),
                                       sdf::RoundRect(w * 0.5f, h * 0.6f, w * 0.5f, h * 0.42f, 0)));
  // On the square canvas the bowl ends at 0.18 + 0.46 = 0.64, so a stem starting at 0.6 joins it
  // without a gap.
  Sdf stem = sdf::Polygon({{w * 0.42f, h * 0.6f}, {w * 0.58f, h * 0.6f}, {w * 0.55f, h}, {w * 0.45f, h}});
  Sdf cup = sdf::Union(bowl, stem);
  // The shadow goes first: each later call paints over what is already there.
  c.DropShadow(cup, 0, 3, 3, kBlack.WithAlpha(0.4f));
  c.Fill(cup, paint::Linear(0, 0, kGold.Shade(0.5f), w, h, RGBA::Hex(0xD07A00)));
  c.Bevel(cup, w * 0.05f, kWhite.WithAlpha(0.6f), RGBA::Hex(0x7A3D00, 0.5f));
  c.Stroke(cup, 2.f, RGBA::Hex(0x8A4A00, 0.8f), true);
}

void PaintCupBase(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  // The tiers overlap between 0.44 and 0.5 of the height, so the union is one stepped block and
  // the stroke draws no line between them.
  Sdf base = sdf::Union(sdf::RoundRect(w * 0.5f, h * 0.7f, w * 0.46f, h * 0.26f, h * 0.1f),
                        sdf::RoundRect(w * 0.5f, h * 0.3f, w * 0.3f, h * 0.2f, h * 0.08f));
  c.Fill(base, paint::Vertical(0, RGBA::Hex(0x7A4BD8), h, RGBA::Hex(0x3A1F8A)));
  c.Stroke(base, 2.f, kWhite.WithAlpha(0.5f), true);
}

void PaintCupHandle(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  // The clip ends at 0.25 + 0.45 = 0.7 of the width, the ring's centre, which keeps the left half:
  // a handle that opens to the right.
  Sdf ring = sdf::Intersect(sdf::Ring(w * 0.7f, h * 0.45f, w * 0.48f, w * 0.2f),
                            sdf::RoundRect(w * 0.25f, h * 0.5f, w * 0.45f, h * 0.5f, 0));
  c.Fill(ring, paint::Vertical(0, kGold.Shade(0.4f), h, RGBA::Hex(0xD07A00)));
  c.Stroke(ring, 1.5f, RGBA::Hex(0x8A4A00, 0.8f), true);
}

void PaintConfetti(Canvas& c) {
  const float s = float(c.Width());
  c.Fill(sdf::RoundRect(s * 0.5f, s * 0.5f, s * 0.42f, s * 0.24f, s * 0.06f), kWhite);
}

}  // namespace

ART_SPRITES(RegisterUiArt) {
  RegisterArt({"ui_white", 8, 8, 8.f, [](Canvas& c) { c.Clear(kWhite); }});
  // The fourth value is pixels per unit: 192 / 6 = 32 makes the panel 6 units wide and 216 / 32 =
  // 6.75 high.
  RegisterShape({"ui_panel", 192, 216, 192.f / 6.0f}, Panel());
  // One light pill; the game tints it in each jewel colour.
  const RGBA pill = RGBA::Hex(0xD8D8D8), round = RGBA::Hex(0x4A56C8);
  // 84 / 0.9 is about 93.3 pixels per unit, so the pill is 0.9 units high and about 2.57 wide. The
  // bevel is 8 % of the same 84, or 6.72 pixels.
  RegisterShape({"ui_pill", 240, 84, 84.f / 0.9f}, Button(pill.Shade(0.18f), pill.Shade(-0.3f), 4.5f, 84 * 0.08f, kWhite, 3));
  RegisterShape({"ui_round", 96, 96, 96.f},
                Button(round.Shade(0.3f), round.Shade(-0.3f), 5, 96 * 0.07f, kWhite.WithAlpha(0.6f), 2.5f));
  RegisterShape({"ui_badge", 48, 48, 96.f}, Badge());
  {  // The key focus: a bright band around a button, dark-edged to show on light faces too.
    engine::ShapeStyle ring =
        shapes::Flat(RGBA::Hex(0xFFE14D), RGBA::Hex(0xFFC21A), 32, 3, RGBA::Hex(0x1A1030, 0.9f), 1.5f);
    // The ring value keeps a 6-pixel band of what would otherwise be a filled disc.
    ring.ring = 6;
    RegisterShape({"ui_focus_ring", 64, 64, 96.f}, ring);
  }
  RegisterArt({"ui_icon_pause", 64, 64, 96.f, PaintPause});
  RegisterArt({"ui_icon_home", 64, 64, 96.f, PaintHome});
  RegisterArt({"ui_icon_gear", 64, 64, 96.f, PaintGear});
  // The registered painter takes only a canvas, so a lambda fixes the on or off flag. Both states
  // share one painter, which keeps their common shape identical when the icon switches.
  RegisterArt({"ui_icon_sound_on", 64, 64, 96.f, [](Canvas& c) { PaintSpeaker(c, true); }});
  RegisterArt({"ui_icon_sound_off", 64, 64, 96.f, [](Canvas& c) { PaintSpeaker(c, false); }});
  RegisterArt({"ui_icon_music_on", 64, 64, 96.f, [](Canvas& c) { PaintNote(c, true); }});
  RegisterArt({"ui_icon_music_off", 64, 64, 96.f, [](Canvas& c) { PaintNote(c, false); }});
  RegisterArt({"ui_icon_vibration", 64, 64, 96.f, PaintPhone});
  RegisterArt({"ui_icon_star", 64, 64, 96.f, PaintStar});
  RegisterArt({"ui_icon_close", 64, 64, 96.f, PaintClose});
  RegisterArt({"ui_cup_body", 128, 128, 96.f, PaintCupBody});
  RegisterArt({"ui_cup_base", 96, 48, 96.f, PaintCupBase});
  RegisterArt({"ui_cup_handle", 48, 64, 96.f, PaintCupHandle});
  RegisterArt({"ui_confetti", 16, 16, 96.f, PaintConfetti});
}
