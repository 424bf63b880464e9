// font_tool: bakes the glyphs the game draws (a glyph set file, printable ASCII by default) of a
// TTF into a signed-distance glyph atlas, so the game ships a small PNG + JSON instead of the
// font file and draws crisp text at any size.
// Usage: font_tool FONT.ttf OUT_DIR [EM_PIXELS [GLYPHS.txt]]  ->  OUT_DIR/font.png + font.json
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The packer first: stb_truetype otherwise brings a stand-in of its own.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
// The art tool's encoder: it tries every row filter and keeps the smallest page.
#include "../art/PngWriter.h"

namespace {

constexpr int kFirst = 32, kLast = 126;
constexpr int kOnEdge = 128;         // field value on the glyph's edge
constexpr int kFieldBits = 7;        // levels kept of the field (see where the page is written)

struct Glyph {
  int cp = 0, w = 0, h = 0, xoff = 0, yoff = 0, x = 0, y = 0;
  float advance = 0, bearing = 0;
  std::vector<unsigned char> field;
};

// Two decimals are plenty for pixel metrics and keep the JSON short.
double Hundredths(float v) { return std::round(double(v) * 100.0) / 100.0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: font_tool FONT.ttf OUT_DIR [EM_PIXELS]\n");
    return 2;
  }
  const std::string out = argv[2];
  const float em = argc > 3 ? std::stof(argv[3]) : 48.f;
  // The glyph set: every printable ASCII character in the file (line breaks are not glyphs).
  std::vector<bool> wanted(128, argc <= 4);
  if (argc > 4) {
    std::ifstream set(argv[4]);
    std::string chars((std::istreambuf_iterator<char>(set)), std::istreambuf_iterator<char>());
    if (!set && chars.empty()) {
      std::fprintf(stderr, "font_tool: cannot read the glyph set %s\n", argv[4]);
      return 1;
    }
    for (char c : chars)
      if (c >= kFirst && c <= kLast) wanted[size_t(c)] = true;
    wanted[' '] = wanted['?'] = true;  // the space, and what stands in for a missing glyph
  }

  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    std::fprintf(stderr, "font_tool: cannot read font %s\n", argv[1]);
    return 1;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, em);
  // The field's reach (the widest outline) is the same share of the em at any baked size:
  // 5 pixels at 36. The padding around each glyph holds it whole.
  const float reach = em * 5.f / 36.f;
  const int kPadding = int(std::ceil(reach));
  const float kDistScale = 128.f / reach;  // field units per pixel of distance

  std::vector<Glyph> glyphs;
  for (int cp = kFirst; cp <= kLast; ++cp) {
    if (!wanted[size_t(cp)]) continue;
    Glyph g;
    g.cp = cp;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
    g.advance = float(adv) * scale;
    g.bearing = float(lsb) * scale;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&info, scale, cp, kPadding, kOnEdge, kDistScale, &g.w, &g.h, &g.xoff, &g.yoff);
    if (sdf) {
      g.field.assign(sdf, sdf + size_t(g.w) * size_t(g.h));
      stbtt_FreeSDF(sdf, nullptr);
    } else {
      g.w = g.h = 0;  // a blank glyph such as the space
    }
    glyphs.push_back(std::move(g));
  }

  // Pack on the smallest page (square or twice as wide as high) that holds every glyph.
  int pw = 128, ph = 128;
  for (;;) {
    if (pw > 2048) {
      std::fprintf(stderr, "font_tool: glyphs do not fit a 2048 page\n");
      return 1;
    }
    std::vector<stbrp_rect> rects;
    for (size_t i = 0; i < glyphs.size(); ++i)
      if (glyphs[i].w > 0) rects.push_back({int(i), glyphs[i].w + 1, glyphs[i].h + 1, 0, 0, 0});
    std::vector<stbrp_node> nodes(static_cast<size_t>(pw));
    stbrp_context ctx;
    stbrp_init_target(&ctx, pw, ph, nodes.data(), int(nodes.size()));
    if (stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) {
      for (auto& r : rects) {
        glyphs[size_t(r.id)].x = r.x;
        glyphs[size_t(r.id)].y = r.y;
      }
      break;
    }
    if (pw == ph) pw *= 2;
    else ph *= 2;
  }

  std::vector<unsigned char> page(size_t(pw) * size_t(ph), 0);
  for (const Glyph& g : glyphs)
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        page[size_t(g.y + y) * size_t(pw) + size_t(g.x + x)] = g.field[size_t(y) * size_t(g.w) + size_t(x)];

  // Fewer levels of the field deflate smaller; the edge is a smoothstep over about a pixel,
  // which kFieldBits levels still place to a small fraction of a baked pixel.
  if (kFieldBits < 8) {
    const int top = (1 << kFieldBits) - 1;
    for (auto& v : page) v = static_cast<unsigned char>(((int(v) * top + 127) / 255 * 255 + top / 2) / top);
  }

  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

  nlohmann::ordered_json json;
  json["em"] = em;
  json["ascent"] = Hundredths(float(ascent) * scale);
  json["descent"] = Hundredths(float(descent) * scale);  // negative: below the baseline
  json["lineGap"] = Hundredths(float(lineGap) * scale);
  json["padding"] = kPadding;
  json["onEdge"] = kOnEdge;
  json["distScale"] = Hundredths(kDistScale);
  json["pageWidth"] = pw;
  json["pageHeight"] = ph;
  nlohmann::ordered_json gl = nlohmann::ordered_json::object();
  // Each glyph as [x, y, w, h, xoff, yoff, advance]: the field names would be most of the file.
  for (const Glyph& g : glyphs)
    gl[std::to_string(g.cp)] = {g.x, g.y, g.w, g.h, g.xoff, g.yoff, Hundredths(g.advance)};
  json["glyphs"] = gl;
  // Kerning grouped by left character: [left, right, hundredths of a pixel, right, ...].
  nlohmann::ordered_json kern = nlohmann::ordered_json::array();
  for (int a = kFirst; a <= kLast; ++a) {
    if (!wanted[size_t(a)]) continue;
    nlohmann::ordered_json row = nlohmann::ordered_json::array({a});
    for (int b = kFirst; b <= kLast; ++b) {
      if (!wanted[size_t(b)]) continue;
      int k = stbtt_GetCodepointKernAdvance(&info, a, b);
      // Pairs under a quarter pixel at the baked size (1 % of the em) are not seen even in
      // the largest score, and they were a third of the font's first-visit bytes.
      long hundredths = std::lround(double(k) * double(scale) * 100.0);
      if (std::labs(hundredths) >= 25) row.insert(row.end(), {b, hundredths});
    }
    if (row.size() > 1) kern.push_back(row);
  }
  json["kern"] = kern;

  const std::string png = out + "/font.png", js = out + "/font.json";
  if (!png_writer::Write(png, pw, ph, 1, page)) {
    std::fprintf(stderr, "font_tool: cannot write %s\n", png.c_str());
    return 1;
  }
  std::ofstream f(js);
  f << json.dump() << "\n";
  if (!f) {
    std::fprintf(stderr, "font_tool: cannot write %s\n", js.c_str());
    return 1;
  }
  size_t pairs = 0;
  for (const auto& row : kern) pairs += (row.size() - 1) / 2;
  std::printf("font_tool: %zu glyphs, %zu kerning pairs on a %dx%d page -> %s\n", glyphs.size(), pairs, pw, ph,
              png.c_str());
  return 0;
}
