// Drawable components: sprites and text labels, sorted by layer and order.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Sprite;
class Font;

class SpriteRenderer : public Component {
 public:
  const Sprite* sprite = nullptr;  // nothing drawn when null
  Color color = Color::White();
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vec2 size{0, 0};        // world size; (0,0) = the sprite's own size
  float greyscale = 0;    // 0 none .. 1 fully grey
  float shine = 0;        // 0 off; >0 draws the light sweep
  float shineTime = 0;    // position of the sweep along its curve (0..1 and beyond)
  bool flipX = false;

  void SetSprite(const std::string& atlasName);
  Vec2 DrawSize() const;
};

enum class TextAlign { Left, Center, Right };

// Text drawn from the SDF font. The node's position anchors the lines: their left ends
// (Left), middles (Center) or right ends (Right); the block of lines is centred vertically.
class TextLabel : public Component {
 public:
  std::string text;
  const Font* font = nullptr;  // null: the default font
  float fontSize = 0.5f;  // world units of one line's height
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  float lineSpacing = 1.1f;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Color outlineColor = Color::Clear();  // drawn as a soft outline when alpha > 0
  float outline = 0;                    // outline width as a fraction of fontSize
  float maxWidth = 0;                   // > 0: a longer text is drawn smaller to fit

  Vec2 Measure() const;     // world size of the laid-out text
  float DrawnFontSize() const;  // fontSize, or less where maxWidth shrinks the text
};

}  // namespace engine
