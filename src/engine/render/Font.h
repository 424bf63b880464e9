// A signed-distance-field font baked at build time (font.png + font.json): glyph metrics,
// kerning and layout, so labels draw crisp at any size and can carry an outline.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextAlign;

struct Glyph {
  float x = 0, y = 0, w = 0, h = 0;  // rectangle on the page, pixels
  float xoff = 0, yoff = 0;          // top-left of the rectangle from the pen, y down
  float advance = 0;
  bool present = false;
};

// One laid-out glyph quad in text space: x right, y up. The block of lines is centred on
// y = 0; x = 0 is each line's left end (Left), middle (Center) or right end (Right).
struct GlyphQuad {
  float x0, y0, x1, y1;  // world units before the node's transform
  float u0, v0, u1, v1;
};

class Font {
 public:
  // Loads "font.json" + "font.png" as the default font. False and one logged error when
  // missing or unreadable; labels then draw nothing.
  static bool Load(const std::string& assetsDir);
  static Font* Default();  // null when no font is loaded
  static void Clear();

  bool LoadFromMemory(const std::string& json, std::vector<std::uint8_t> png);

  // Metrics in baked pixels.
  float Em() const { return em_; }
  float Ascent() const { return ascent_; }
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  // Field units (0..1) per baked pixel of distance: the renderer's edge width and outline.
  float FieldPerPixel() const { return fieldPerPixel_; }
  const Glyph* Find(char c) const;
  float Kerning(char a, char b) const;
  float LineWidth(std::string_view line) const;  // baked pixels

  // World size of text whose line height is fontSize.
  Vec2 Measure(std::string_view text, float fontSize, float lineSpacing) const;
  // Glyph quads of the text ('\n' breaks lines), placed as GlyphQuad describes.
  void Layout(std::string_view text, float fontSize, float lineSpacing, TextAlign align,
              std::vector<GlyphQuad>& out) const;

  int PageWidth() const { return pageW_; }
  int PageHeight() const { return pageH_; }
  const std::vector<std::uint8_t>& PagePixels() const { return page_; }  // one channel

 private:
  float em_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0, fieldPerPixel_ = 0.1f;
  std::array<Glyph, 128> glyphs_{};
  std::vector<std::int16_t> kern_;  // 95 x 95 printable pairs, hundredths of a pixel
  int pageW_ = 0, pageH_ = 0;
  std::vector<std::uint8_t> page_;
};

}  // namespace engine
