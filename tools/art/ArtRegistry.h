// The sprite registry of the art tool: each art file registers the sprites it draws, and the
// tool paints them into atlas.png (every sprite) and atlas-game.png (all but the demo's). A sprite's world size is pixels / pixelsPerUnit.
//
//   ART_SPRITES(RegisterDemoArt) {
//     RegisterArt({"gem", 96, 96, 100.f, [](Canvas& c) { c.Fill(sdf::Circle(48, 48, 40), RGBA::Hex(0x40C0FF)); }});
//   }
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

struct ArtSprite {
  std::string name;  // the atlas name the game looks sprites up by
  int w, h;          // pixels
  float pixelsPerUnit;
  std::function<void(Canvas&)> draw;  // paints into a cleared w x h canvas
  // Only the engine demo scene draws it: left off the game's own page (atlas-game), which
  // is what the web game downloads.
  bool demoOnly = false;
};

// Adds a sprite; a second sprite of the same name replaces the first (and is reported).
void RegisterArt(ArtSprite sprite);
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
