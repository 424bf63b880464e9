// The baked SDF font: reading font.json/font.png and laying out lines of text.
#include "engine/render/Font.h"

#include <cmath>
#include <memory>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// Kerning covers codes 32 to 126, which is 95 characters, so the pair table has 95 * 95 = 9025
// cells. Glyphs have a wider limit of their own, codes 0 to 127.
constexpr int kFirst = 32, kLast = 126, kCount = kLast - kFirst + 1;
// Owns the one shared font; null until a Load succeeds and again after Clear.
std::unique_ptr<Font>& DefaultFont() {
  static std::unique_ptr<Font> f;
  return f;
}
}  // namespace

// The old font is dropped first, so a failed load leaves Default() null instead of the previous
// font, and pointers taken from Default() earlier are no longer valid. The new font is filled
// apart and installed only when complete.
bool Font::Load(const std::string& assetsDir) {
  Clear();
  std::vector<std::uint8_t> json, png;
  const std::string jsonPath = assetsDir + "/font.json", pngPath = assetsDir + "/font.png";
  if (!image::ReadFile(jsonPath, json) || !image::ReadFile(pngPath, png)) {
    Log::Error("Font: cannot read " + jsonPath + " / " + pngPath + "; text will not be drawn");
    return false;
  }
  auto f = std::make_unique<Font>();
  if (!f->LoadFromMemory(std::string(reinterpret_cast<const char*>(json.data()), json.size()),
                         std::move(png)))
    return false;
  DefaultFont() = std::move(f);
  return true;
}

Font* Font::Default() { return DefaultFont().get(); }
void Font::Clear() { DefaultFont().reset(); }

bool Font::LoadFromMemory(const std::string& jsonText, std::vector<std::uint8_t> png) {
  Image img;
  if (!image::DecodePng(std::move(png), img)) {
    Log::Error("Font: the glyph page is not a readable PNG; text will not be drawn");
    return false;
  }
  Json doc;
  if (!ParseJson(jsonText, doc) || !doc.is_object() || !doc.contains("glyphs") || !doc["glyphs"].is_object()) {
    Log::Error("Font: the font index is not readable JSON; text will not be drawn");
    return false;
  }
  em_ = doc.value("em", 0.f);
  ascent_ = doc.value("ascent", 0.f);
  descent_ = doc.value("descent", 0.f);
  lineGap_ = doc.value("lineGap", 0.f);
  fieldPerPixel_ = doc.value("distScale", 25.6f) / 255.f;
  // Measure and Layout divide by LineHeight(), so a height that is not positive has to be refused
  // here.
  if (em_ <= 0 || LineHeight() <= 0) {
    Log::Error("Font: the font index has no line metrics; text will not be drawn");
    return false;
  }
  for (auto& [key, g] : doc["glyphs"].items()) {
    // Keys are decimal character codes: "65" fills the slot of 'A'.
    int cp = std::atoi(key.c_str());
    if (cp < 0 || cp >= 128) continue;
    Glyph& gl = glyphs_[size_t(cp)];
    if (g.is_array() && g.size() == 7) {
      // The baked form: [x, y, w, h, xoff, yoff, advance].
      float* fields[] = {&gl.x, &gl.y, &gl.w, &gl.h, &gl.xoff, &gl.yoff, &gl.advance};
      bool numbers = true;
      // All seven values are checked before one is written, so a bad row leaves its glyph as it
      // was.
      for (size_t i = 0; i < 7; ++i) numbers = numbers && g[i].is_number();
      if (!numbers) continue;
      for (size_t i = 0; i < 7; ++i) *fields[i] = g[i].get<float>();
    } else if (g.is_object()) {
      gl.x = g.value("x", 0.f);
      gl.y = g.value("y", 0.f);
      gl.w = g.value("w", 0.f);
      gl.h = g.value("h", 0.f);
      gl.xoff = g.value("xoff", 0.f);
      gl.yoff = g.value("yoff", 0.f);
      gl.advance = g.value("adv", 0.f);
    } else {
      continue;
    }
    gl.present = true;
  }
  // One row per left character: 'A' (65) before 'V' (86) sits at 33 * 95 + 54 = 3189. Pairs the
  // index does not list stay 0.
  kern_.assign(size_t(kCount) * kCount, 0);
  auto setKern = [&](const Json& a, const Json& b, float hundredths) {
    if (!a.is_number_integer() || !b.is_number_integer()) return;
    int ia = a.get<int>(), ib = b.get<int>();
    if (ia < kFirst || ia > kLast || ib < kFirst || ib > kLast) return;
    // Kept as whole hundredths of a page pixel: -1.25 pixels is stored as -125, and 16 bits reach
    // about 327 pixels either way.
    kern_[size_t(ia - kFirst) * kCount + size_t(ib - kFirst)] = std::int16_t(std::lround(hundredths));
  };
  // Baked form: rows [left, right, hundredths, right, hundredths, ...].
  if (doc.contains("kern") && doc["kern"].is_array())
    for (auto& row : doc["kern"]) {
      if (!row.is_array()) continue;
      // [65, 86, -125, 87, -90] sets the pairs 65,86 and 65,87. A last code without its value is
      // ignored.
      for (size_t i = 1; i + 1 < row.size(); i += 2)
        if (row[i + 1].is_number()) setKern(row[0], row[i], row[i + 1].get<float>());
    }
  // Older form: [left, right, pixels] triples.
  if (doc.contains("kerning") && doc["kerning"].is_array())
    for (auto& k : doc["kerning"])
      if (k.is_array() && k.size() == 3 && k[2].is_number()) setKern(k[0], k[1], k[2].get<float>() * 100);
  // One channel is what the shader reads; anything wider keeps its first channel.
  pageW_ = img.width;
  pageH_ = img.height;
  page_.resize(size_t(pageW_) * size_t(pageH_));
  for (size_t i = 0; i < page_.size(); ++i) page_[i] = img.pixels[i * size_t(img.channels)];
  return true;
}

// The unsigned cast keeps bytes from 128 up from turning negative and passing the range test. They
// fall back to '?', as absent glyphs do, so a two-byte UTF-8 character shows two. Null only when
// the font has no '?' either.
const Glyph* Font::Find(char c) const {
  auto u = static_cast<unsigned char>(c);
  if (u < 128 && glyphs_[u].present) return &glyphs_[u];
  return glyphs_['?'].present ? &glyphs_['?'] : nullptr;
}

float Font::Kerning(char a, char b) const {
  int ia = static_cast<unsigned char>(a), ib = static_cast<unsigned char>(b);
  if (kern_.empty() || ia < kFirst || ia > kLast || ib < kFirst || ib > kLast) return 0;
  return float(kern_[size_t(ia - kFirst) * kCount + size_t(ib - kFirst)]) / 100.f;
}

// Unscaled, in page pixels. Layout moves its pen by these same terms, so change both together or
// centred and right-aligned lines shift.
float Font::LineWidth(std::string_view line) const {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (const Glyph* g = Find(line[i])) w += g->advance;
    if (i + 1 < line.size()) w += Kerning(line[i], line[i + 1]);
  }
  return w;
}

// The first line counts one fontSize and each further one fontSize * lineSpacing: three lines at
// 40 with spacing 1.2 are 40 * (1 + 2 * 1.2) = 136 high.
Vec2 Font::Measure(std::string_view text, float fontSize, float lineSpacing) const {
  if (text.empty()) return {0, 0};
  const float s = fontSize / LineHeight();
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    widest = std::max(widest, LineWidth(line));
    ++lines;
    // Tested after the line is counted, so text ending in a newline gets a last, empty line.
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return {widest * s, fontSize * (1 + float(lines - 1) * lineSpacing)};
}

// Appends to `out` without clearing it. The block is centred on y = 0; x = 0 is each line's left
// edge, right edge or middle, by `align`.
void Font::Layout(std::string_view text, float fontSize, float lineSpacing, TextAlign align,
                  std::vector<GlyphQuad>& out) const {
  if (text.empty() || pageW_ <= 0 || pageH_ <= 0) return;
  const float s = fontSize / LineHeight();
  const Vec2 block = Measure(text, fontSize, lineSpacing);
  const float iu = 1.f / float(pageW_), iv = 1.f / float(pageH_);
  // y grows upward. With a block 136 high and a scaled ascent of 30 the first baseline is 68 - 30
  // = 38.
  float baseline = block.y * 0.5f - ascent_ * s;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    const float w = LineWidth(line) * s;
    float pen = align == TextAlign::Left ? 0.f : align == TextAlign::Right ? -w : -w * 0.5f;
    for (size_t i = 0; i < line.size(); ++i) {
      const Glyph* g = Find(line[i]);
      // A glyph without width gives no quad, but its advance still moves the pen below.
      if (g && g->w > 0) {
        // yoff counts downward from the baseline to the glyph's top, so a negative one raises it.
        float x0 = pen + g->xoff * s, y1 = baseline - g->yoff * s;
        out.push_back({x0, y1 - g->h * s, x0 + g->w * s, y1, g->x * iu, g->y * iv, (g->x + g->w) * iu,
                       (g->y + g->h) * iv});
      }
      if (g) pen += g->advance * s;
      if (i + 1 < line.size()) pen += Kerning(line[i], line[i + 1]) * s;
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
    baseline -= fontSize * lineSpacing;
  }
}

}  // namespace engine
