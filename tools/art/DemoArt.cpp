// Sprites of the engine demo scene: a rounded tile, a gem, a star and a soft background.
#include "ArtRegistry.h"

namespace {
void RegisterDemo(ArtSprite sprite) {
  sprite.demoOnly = true;
  RegisterArt(std::move(sprite));
}
}  // namespace

ART_SPRITES(RegisterDemoArt) {
  // A raised rounded tile: shadow, gradient body, bevelled rim, glossy top.
  RegisterDemo({"demo_tile", 128, 128, 128.f, [](Canvas& c) {
                 Sdf body = sdf::RoundRect(64, 62, 54, 54, 18);
                 c.DropShadow(body, 0, 4, 5, RGBA(0, 0, 0, 0.45f));
                 c.Fill(body, paint::Vertical(8, RGBA::Hex(0x5AA8FF), 116, RGBA::Hex(0x2560D8)));
                 c.Bevel(body, 8, RGBA(1, 1, 1, 0.55f), RGBA(0, 0.05f, 0.25f, 0.45f));
                 c.InnerHighlight(body, 10, RGBA(1, 1, 1, 0.5f), 14, 60);
               }});

  // A cut gem: a hexagon with facets lit from the top left.
  RegisterDemo({"demo_gem", 96, 96, 120.f, [](Canvas& c) {
                 Sdf gem = sdf::RegularPolygon(48, 48, 42, 6, 30);
                 c.Glow(gem, 6, RGBA::Hex(0xFF60C0, 0.6f));
                 c.Fill(gem, paint::Linear(16, 10, RGBA::Hex(0xFF9AD8), 80, 88, RGBA::Hex(0xB0106A)));
                 Sdf table = sdf::RegularPolygon(48, 48, 22, 6, 30);
                 c.Fill(table, paint::Linear(30, 30, RGBA::Hex(0xFFD0EE), 66, 66, RGBA::Hex(0xE04AA0)));
                 c.Fill(sdf::Polygon({{48, 6}, {48, 26}, {29, 37}, {12, 27}}), RGBA(1, 1, 1, 0.35f), Blend::Inside);
                 c.Fill(sdf::Polygon({{84, 69}, {67, 59}, {48, 70}, {48, 90}}), RGBA(0.3f, 0, 0.15f, 0.35f),
                        Blend::Inside);
                 c.Stroke(gem, 2.5f, RGBA(1, 1, 1, 0.7f), true);
                 c.Fill(sdf::Circle(36, 32, 4), RGBA(1, 1, 1, 0.9f), Blend::Screen);
               }});

  // A five-pointed gold star with a soft rim.
  RegisterDemo({"demo_star", 96, 96, 120.f, [](Canvas& c) {
                 Sdf star = sdf::Offset(sdf::Star(48, 50, 42, 19, 5), -2);
                 c.DropShadow(star, 0, 3, 4, RGBA(0, 0, 0, 0.35f));
                 c.Fill(star, paint::Radial(42, 40, 46, RGBA::Hex(0xFFF3A0), RGBA::Hex(0xF2A000)));
                 c.Bevel(star, 5, RGBA(1, 1, 0.9f, 0.6f), RGBA(0.5f, 0.25f, 0, 0.4f));
               }});

  // A soft vertical wash with a glow near the top, stretched over the whole view.
  RegisterDemo({"demo_background", 64, 128, 10.f, [](Canvas& c) {
                 c.Fill(sdf::RoundRect(32, 64, 40, 80, 0), paint::Vertical(0, RGBA::Hex(0x263A78), 128, RGBA::Hex(0x0E1330)));
                 c.Fill(sdf::Circle(32, 30, 60), paint::Radial(32, 30, 60, RGBA(0.55f, 0.6f, 1, 0.35f), RGBA(0.55f, 0.6f, 1, 0)),
                        Blend::Screen);
               }});

  // A pill-shaped button face.
  RegisterDemo({"demo_button", 192, 80, 100.f, [](Canvas& c) {
                 Sdf pill = sdf::RoundRect(96, 38, 88, 32, 32);
                 c.DropShadow(pill, 0, 4, 4, RGBA(0, 0, 0, 0.4f));
                 c.Fill(pill, paint::Vertical(6, RGBA::Hex(0x7EE07A), 70, RGBA::Hex(0x2E9A3A)));
                 c.Bevel(pill, 6, RGBA(1, 1, 1, 0.5f), RGBA(0, 0.2f, 0, 0.4f));
               }});
}
