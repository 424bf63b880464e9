// The sprite registry of the art tool: each art file registers the sprites it draws, and the
// tool paints them into atlas.png (every sprite) and atlas-game.png (all but the demo's). A
// sprite's world size is pixels / pixelsPerUnit. Two kinds (see README.md here):
//
//   ART_SPRITES(RegisterDemoArt) {
//     // painted into the page
//     RegisterArt({"gem", 96, 96, 100.f, [](Canvas& c) { c.Fill(sdf::Circle(48, 48, 40), RGBA::Hex(0x40C0FF)); }});
//     // drawn by the shader from a few numbers: no pixels shipped
//     RegisterShape({"tile", 96, 96, 100.f}, shapes::Panel(RGBA::Hex(0x5AA8FF), RGBA::Hex(0x2560D8), 16));
//   }
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "engine/render/ShapeStyle.h"

struct ArtSprite {
  std::string name;  // the atlas name the game looks sprites up by
  int w, h;          // pixels
  float pixelsPerUnit;
  std::function<void(Canvas&)> draw;  // paints into a cleared w x h canvas
  // Only the engine demo scene draws it: left off the game's own page (atlas-game), which
  // is what the web game downloads.
  bool demoOnly = false;
  // Set: a shape sprite, written as its style into atlas.json instead of painted.
  std::optional<engine::ShapeStyle> shape;
};

// Adds a sprite; a second sprite of the same name replaces the first (and is reported).
void RegisterArt(ArtSprite sprite);
// Adds a shape sprite: w x h are its design pixels (the style's lengths), no painter needed.
void RegisterShape(ArtSprite sprite, engine::ShapeStyle style);

inline engine::ShapeRGBA ShapeColour(RGBA c) { return {c.r, c.g, c.b, c.a}; }

// Ready-made styles; lengths in design pixels.
namespace shapes {
// A raised panel or button: vertical gradient, bevel lit from the top left, gloss, rim.
inline engine::ShapeStyle Panel(RGBA top, RGBA bottom, float radius, float inset = 4, RGBA rim = {0, 0, 0, 0.35f}) {
  engine::ShapeStyle s;
  s.inset = inset;
  s.radius = radius;
  s.top = ShapeColour(top);
  s.bottom = ShapeColour(bottom);
  s.shadow = {0, 0, 0, 0.4f};
  s.shadowY = inset * 0.6f;
  s.shadowBlur = inset * 0.8f;
  s.bevelWidth = std::max(radius * 0.35f, 2.f);
  s.bevelLight = {1, 1, 1, 0.45f};
  s.bevelDark = {0, 0, 0, 0.3f};
  s.gloss = {1, 1, 1, 0.3f};
  s.glossInset = 3;
  s.outline = ShapeColour(rim);
  s.outlineWidth = 2;
  return s;
}
// A flat rounded area: gradient and an optional rim, nothing raised.
inline engine::ShapeStyle Flat(RGBA top, RGBA bottom, float radius, float inset = 0, RGBA rim = {0, 0, 0, 0},
                               float rimWidth = 2) {
  engine::ShapeStyle s;
  s.inset = inset;
  s.radius = radius;
  s.top = ShapeColour(top);
  s.bottom = ShapeColour(bottom);
  s.outline = ShapeColour(rim);
  s.outlineWidth = rimWidth;
  return s;
}
}  // namespace shapes
// Every registered sprite, in registration order.
const std::vector<ArtSprite>& RegisteredArt();

// Runs the block once at program start, before the tool packs the atlas.
#define ART_SPRITES(ident)                                    \
  static void ident();                                        \
  namespace {                                                 \
  struct ident##Registrar {                                   \
    ident##Registrar() { ident(); }                           \
  } ident##RegistrarInstance;                                 \
  }                                                           \
  static void ident()
