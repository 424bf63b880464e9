// art_tool: paints every registered sprite and packs them into atlas pages.
// Usage: art_tool OUT_DIR  ->  OUT_DIR/atlas.png + atlas.json ({name: {x,y,w,h,ppu}}), every
// sprite; OUT_DIR/atlas-game.png + atlas-game.json, all but the demo scene's (the web game's).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include "PngWriter.h"

#include "ArtRegistry.h"

// --- registry ---------------------------------------------------------------------------

static std::vector<ArtSprite>& Registry() {
  static std::vector<ArtSprite> sprites;
  return sprites;
}

void RegisterArt(ArtSprite sprite) {
  for (auto& s : Registry())
    if (s.name == sprite.name) {
      std::fprintf(stderr, "art_tool: sprite \"%s\" registered twice; the later one wins\n", sprite.name.c_str());
      s = std::move(sprite);
      return;
    }
  Registry().push_back(std::move(sprite));
}

void RegisterShape(ArtSprite sprite, engine::ShapeStyle style) {
  sprite.shape = style;
  RegisterArt(std::move(sprite));
}

const std::vector<ArtSprite>& RegisteredArt() { return Registry(); }

// Sprites the engine itself relies on; an art file may register its own under these names.
static void AddBuiltinArt() {
  auto has = [](const std::string& n) {
    for (auto& s : Registry())
      if (s.name == n) return true;
    return false;
  };
  // The renderer's plain white sprite (placeholder and solid fills).
  if (!has("white")) RegisterArt({"white", 4, 4, 4.f, [](Canvas& c) { c.Clear({1, 1, 1, 1}); }});
  // The particle emitters' default: a soft round dot.
  if (!has("particle"))
    RegisterArt({"particle", 32, 32, 160.f, [](Canvas& c) {
                   c.Fill(sdf::Circle(16, 16, 14), paint::Radial(16, 16, 14, {1, 1, 1, 1}, {1, 1, 1, 0.6f}));
                 }});
}

// --- packing ----------------------------------------------------------------------------

namespace {

// Levels kept per channel: 64 colour and 128 alpha levels look the same as 256 on the
// painted sprites (compared on screenshots) and deflate a fifth smaller.
constexpr int kColourBits = 6, kAlphaBits = 7;
constexpr int kPad = 2;  // pixels around each sprite; its edge pixels are copied into them

struct Painted {
  const ArtSprite* art;
  std::vector<std::uint8_t> rgba;
  int x = 0, y = 0;
};

bool Pack(std::vector<Painted>& items, int width, int height) {
  std::vector<stbrp_rect> rects(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    rects[i].id = int(i);
    rects[i].w = items[i].art->w + kPad * 2;
    rects[i].h = items[i].art->h + kPad * 2;
  }
  std::vector<stbrp_node> nodes(size_t(width) * 2);
  stbrp_context ctx;
  stbrp_init_target(&ctx, width, height, nodes.data(), int(nodes.size()));
  if (!stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) return false;
  for (auto& r : rects) {
    items[size_t(r.id)].x = r.x + kPad;
    items[size_t(r.id)].y = r.y + kPad;
  }
  return true;
}

// Copies the sprite and extrudes its border pixels into the padding, so bilinear filtering
// at the sprite's edge never reads a neighbour.
void Blit(std::vector<std::uint8_t>& page, int width, int height, const Painted& p) {
  const int w = p.art->w, h = p.art->h;
  for (int y = -kPad; y < h + kPad; ++y)
    for (int x = -kPad; x < w + kPad; ++x) {
      int sx = std::min(std::max(x, 0), w - 1), sy = std::min(std::max(y, 0), h - 1);
      int dx = p.x + x, dy = p.y + y;
      if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
      std::memcpy(&page[(size_t(dy) * size_t(width) + size_t(dx)) * 4], &p.rgba[(size_t(sy) * size_t(w) + size_t(sx)) * 4],
                  4);
    }
}

// Packs, paints and writes OUT_DIR/STEM.png + STEM.json; false (and reported) on failure.
// A whole number goes out without its ".0".
static nlohmann::ordered_json Number(double v) {
  if (v == double(std::int64_t(v))) return std::int64_t(v);
  return v;
}

// Every field of a style as its bytes, in order: two styles that compare equal here draw the same.
static std::vector<std::vector<unsigned char>> FieldBytes(engine::ShapeStyle s) {
  std::vector<std::vector<unsigned char>> out;
  engine::shape_detail::Fields(s, [&](const char*, auto& v) {
    auto* p = reinterpret_cast<const unsigned char*>(&v);
    out.emplace_back(p, p + sizeof v);
  });
  return out;
}

// The style as written, less the fields the reader gets as well without them (a default such as
// 0.4f is written rounded, so the writer never sees it equal), and whole numbers without ".0".
static nlohmann::ordered_json ShapeJson(const engine::ShapeStyle& style) {
  nlohmann::ordered_json shape = engine::ShapeToJson<nlohmann::ordered_json>(style);
  const auto read = FieldBytes(engine::ShapeFromJson(shape));
  for (auto it = shape.begin(); it != shape.end();) {
    nlohmann::ordered_json less = shape;
    less.erase(it.key());
    if (FieldBytes(engine::ShapeFromJson(less)) == read) {
      shape = std::move(less);
      it = shape.begin();
      continue;
    }
    ++it;
  }
  for (auto& v : shape)
    if (v.is_number_float()) v = Number(v.get<double>());
  return shape;
}

bool WritePage(std::vector<Painted>& items, const std::vector<const ArtSprite*>& shapes, const std::string& out,
               const std::string& stem) {
  // The smallest page, square or twice as wide as high, that holds every sprite: empty
  // page costs little gzipped but its upload and memory are paid on every phone.
  int width = 256, height = 256;
  while (width <= 2048 && !Pack(items, width, height)) {
    if (width == height) width *= 2;
    else height *= 2;
  }
  if (width > 2048) {
    std::fprintf(stderr, "art_tool: the sprites do not fit a 2048x2048 page\n");
    return false;
  }

  std::vector<std::uint8_t> page(size_t(width) * size_t(height) * 4, 0);
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const Painted& p : items) {
    Blit(page, width, height, p);
    json[p.art->name] = {
        {"x", p.x}, {"y", p.y}, {"w", p.art->w}, {"h", p.art->h}, {"ppu", Number(p.art->pixelsPerUnit)}};
  }
  for (const ArtSprite* a : shapes)
    json[a->name] = {
        {"w", a->w}, {"h", a->h}, {"ppu", Number(a->pixelsPerUnit)}, {"shape", ShapeJson(*a->shape)}};

  png_writer::Quantize(page, kColourBits, kAlphaBits);
  const std::string png = out + "/" + stem + ".png", js = out + "/" + stem + ".json";
  if (!png_writer::Write(png, width, height, 4, page)) {
    std::fprintf(stderr, "art_tool: cannot write %s\n", png.c_str());
    return false;
  }
  std::ofstream f(js);
  f << json.dump() << "\n";
  if (!f) {
    std::fprintf(stderr, "art_tool: cannot write %s\n", js.c_str());
    return false;
  }
  std::printf("art_tool: %zu sprites on a %dx%d page and %zu shapes -> %s\n", items.size(), width, height,
              shapes.size(), png.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: art_tool OUT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];

  AddBuiltinArt();
  std::vector<Painted> items;
  std::vector<const ArtSprite*> shapes, gameShapes;
  for (const ArtSprite& art : RegisteredArt()) {
    if (art.shape && art.w > 0 && art.h > 0 && art.pixelsPerUnit > 0) {
      shapes.push_back(&art);
      if (!art.demoOnly) gameShapes.push_back(&art);
      continue;
    }
    if (art.w <= 0 || art.h <= 0 || art.pixelsPerUnit <= 0 || !art.draw) {
      std::fprintf(stderr, "art_tool: sprite \"%s\" has no size, ppu or painter; skipped\n", art.name.c_str());
      continue;
    }
    Canvas canvas(art.w, art.h);
    art.draw(canvas);
    items.push_back({&art, canvas.ToRGBA8()});
  }

  // Native builds and the web demo read atlas; the web game ships atlas-game alone.
  std::vector<Painted> game;
  for (const Painted& p : items)
    if (!p.art->demoOnly) game.push_back(p);
  if (!WritePage(items, shapes, out, "atlas") || !WritePage(game, gameShapes, out, "atlas-game")) return 1;
  return 0;
}
