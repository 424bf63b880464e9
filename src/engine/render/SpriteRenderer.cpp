// Sprite and text label components: sprite lookup, draw size and text measuring.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace engine {

void SpriteRenderer::SetSprite(const std::string& atlasName) { sprite = Atlas::Get(atlasName); }

Vec2 SpriteRenderer::DrawSize() const {
  // One nonzero component is enough to override the sprite's own size: (2, 0) comes back
  // unchanged, with zero height.
  if (size.x != 0 || size.y != 0) return size;
  if (!sprite) return {0, 0};
  return {sprite->width, sprite->height};
}

Vec2 TextLabel::Measure() const {
  const Font* f = font ? font : Font::Default();
  if (!f) return {0, 0};
  return f->Measure(text, DrawnFontSize(), lineSpacing);
}

float TextLabel::DrawnFontSize() const {
  const Font* f = font ? font : Font::Default();
  if (!f || maxWidth <= 0) return fontSize;
  float w = f->Measure(text, fontSize, lineSpacing).x;
  // Shrinks in proportion: fontSize 0.5 measuring 4 wide under maxWidth 3 gives 0.375. The
  // division runs only when w exceeds a positive maxWidth, so w is never zero there.
  return w > maxWidth ? fontSize * maxWidth / w : fontSize;
}

}  // namespace engine
