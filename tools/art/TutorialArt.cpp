// The tutorial's hand pointer: a white glove with the index finger up, outlined in the board's
// navy, with a teal cuff; the fingertip sits near the top-left so it can point at a cell.
#include "ArtRegistry.h"

namespace {

void PaintHand(Canvas& c) {
  const float s = float(c.Width()) / 192.f;  // drawn on a 192-pixel grid
  auto P = [s](float v) { return v * s; };
  Sdf finger = sdf::Capsule(P(70), P(34), P(70), P(104), P(16));
  Sdf palm = sdf::RoundRect(P(98), P(128), P(40), P(34), P(22));
  Sdf knuckles = sdf::Union(sdf::Capsule(P(100), P(94), P(100), P(118), P(15)),
                            sdf::Union(sdf::Capsule(P(126), P(98), P(126), P(120), P(14)),
                                       sdf::Capsule(P(149), P(106), P(149), P(124), P(13))));
  Sdf thumb = sdf::Capsule(P(58), P(136), P(40), P(108), P(14));
  Sdf glove = sdf::Union(sdf::Union(finger, palm), sdf::Union(knuckles, thumb));
  Sdf cuff = sdf::RoundRect(P(104), P(170), P(38), P(13), P(6));

  const RGBA navy = RGBA::Hex(0x141C3F), teal = RGBA::Hex(0x19B7C8);
  Sdf whole = sdf::Union(glove, cuff);
  c.DropShadow(whole, P(3), P(5), P(5), RGBA{0, 0, 0, 0.45f});
  c.Fill(sdf::Offset(whole, P(5)), navy);
  c.Fill(glove, paint::Vertical(P(20), RGBA::Hex(0xFFFFFF), P(165), RGBA::Hex(0xD9E2F5)));
  // Creases between the folded fingers and along the thumb.
  c.Stroke(knuckles, P(3), navy.WithAlpha(0.55f), true);
  c.Stroke(thumb, P(3), navy.WithAlpha(0.4f), true);
  c.Fill(cuff, paint::Vertical(P(157), teal.Shade(0.25f), P(183), teal.Shade(-0.3f)));
  c.Fill(sdf::Capsule(P(74), P(166), P(134), P(166), P(2.5f)), RGBA{1, 1, 1, 0.55f});
}

}  // namespace

ART_SPRITES(RegisterTutorialArt) {
  // 1.28 x 1.28 units: about 190 pixels on a 1080-pixel-wide phone (3x pixel ratio).
  RegisterArt({"tutorial_hand", 192, 192, 150.f, PaintHand});
}
