// The sprite atlas: atlas.json names rectangles of atlas.png; sprites are looked up by name.
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/ShapeStyle.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

struct AtlasState {
  bool loaded = false;
  // Sprites are never freed: components keep pointers to them across a reload of the atlas.
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  std::set<std::string> present;  // names in the page loaded now
  std::set<std::string> reportedMissing;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  std::vector<std::uint8_t> shapes;  // style rows
  Sprite placeholder;  // the whole of a 1x1 white page
};

AtlasState& State() {
  static AtlasState s = [] {
    AtlasState a;
    a.placeholder.name = "white";
    return a;
  }();
  return s;
}

}  // namespace

bool Atlas::Load(const std::string& assetsDir) {
  std::vector<std::uint8_t> json, png;
  const std::string jsonPath = assetsDir + "/atlas.json", pngPath = assetsDir + "/atlas.png";
  if (!image::ReadFile(jsonPath, json) || !image::ReadFile(pngPath, png)) {
    Clear();
    Log::Error("Atlas: cannot read " + jsonPath + " / " + pngPath + "; sprites draw as white placeholders");
    return false;
  }
  // The page is a megabyte or more: it moves on, not copied.
  return LoadFromMemory(std::string(reinterpret_cast<const char*>(json.data()), json.size()), std::move(png));
}

bool Atlas::LoadFromMemory(const std::string& jsonText, std::vector<std::uint8_t> png) {
  Clear();
  AtlasState& s = State();
  Image img;
  if (!image::DecodePng(std::move(png), img) || img.channels != 4) {
    Log::Error("Atlas: the atlas page is not a readable RGBA PNG; sprites draw as white placeholders");
    return false;
  }
  Json doc;
  if (!ParseJson(jsonText, doc) || !doc.is_object()) {
    Log::Error("Atlas: the atlas index is not a JSON object; sprites draw as white placeholders");
    return false;
  }
  const float W = float(img.width), H = float(img.height);
  // A sprite keeps its address across reloads (renderers hold pointers), reset to defaults.
  auto fresh = [&s](const std::string& name) -> Sprite& {
    auto& slot = s.sprites[name];
    if (!slot) slot = std::make_unique<Sprite>();
    *slot = Sprite{};
    slot->name = name;
    return *slot;
  };
  for (auto& [name, e] : doc.items()) {
    if (!e.is_object()) continue;
    if (e.contains("shape")) {
      // Drawn by the shader: no rectangle on the page, a style row instead.
      float w = e.value("w", 0.f), h = e.value("h", 0.f), ppu = e.value("ppu", 100.f);
      if (w <= 0 || h <= 0 || ppu <= 0 || !e["shape"].is_object()) {
        Log::Error("Atlas: shape sprite \"" + name + "\" has no size or style; skipped");
        continue;
      }
      Sprite& sp = fresh(name);
      sp.u0 = sp.v0 = sp.u1 = sp.v1 = 0;
      sp.width = w / ppu;
      sp.height = h / ppu;
      sp.shapeW = w;
      sp.shapeH = h;
      sp.shape = int(s.shapes.size() / (kShapeTexels * 4));
      s.shapes.resize(s.shapes.size() + kShapeTexels * 4);
      PackShape(ShapeFromJson(e["shape"]), &s.shapes[size_t(sp.shape) * kShapeTexels * 4]);
      std::copy_n(&s.shapes[size_t(sp.shape) * kShapeTexels * 4], sizeof sp.shapeHead, sp.shapeHead);
      s.present.insert(name);
      continue;
    }
    float x = e.value("x", 0.f), y = e.value("y", 0.f), w = e.value("w", 0.f), h = e.value("h", 0.f);
    float ppu = e.value("ppu", 100.f);
    if (w <= 0 || h <= 0 || ppu <= 0 || x + w > W || y + h > H) {
      Log::Error("Atlas: sprite \"" + name + "\" has a bad rectangle; skipped");
      continue;
    }
    Sprite& sp = fresh(name);
    sp.u0 = x / W;
    sp.v0 = y / H;
    sp.u1 = (x + w) / W;
    sp.v1 = (y + h) / H;
    sp.width = w / ppu;
    sp.height = h / ppu;
    s.present.insert(name);
  }
  // Premultiplied once here, so filtering and blending never darken the edges. x * a / 255
  // rounded, by shifts: a size-optimised build keeps a real division, which in the browser
  // made this loop most of the sprite page's start-up step.
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
    const unsigned a = img.pixels[i + 3];
    if (a == 255) continue;
    if (a == 0) {  // most of a page: the gaps between its pictures
      img.pixels[i] = img.pixels[i + 1] = img.pixels[i + 2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      const unsigned t = img.pixels[i + size_t(c)] * a + 128;
      img.pixels[i + size_t(c)] = std::uint8_t((t + (t >> 8)) >> 8);
    }
  }
  s.pixels = std::move(img.pixels);
  s.width = img.width;
  s.height = img.height;
  s.loaded = true;
  return true;
}

const Sprite* Atlas::Get(const std::string& name) {
  AtlasState& s = State();
  if (!s.loaded) return &s.placeholder;
  if (s.present.count(name)) return s.sprites[name].get();
  if (s.reportedMissing.insert(name).second) Log::Error("Atlas: no sprite named \"" + name + "\"");
  return nullptr;
}

const Sprite* Atlas::White() {
  AtlasState& s = State();
  if (s.loaded && s.present.count("white")) return s.sprites["white"].get();
  return &s.placeholder;
}

bool Atlas::Has(const std::string& name) { return State().present.count(name) != 0; }

std::vector<std::string> Atlas::Names() { return {State().present.begin(), State().present.end()}; }

void Atlas::Clear() {
  AtlasState& s = State();
  s.loaded = false;
  s.present.clear();
  s.reportedMissing.clear();
  // Sprites still pointed at draw the whole (placeholder) page until a load brings them back.
  for (auto& [n, sp] : s.sprites) {
    std::string keep = sp->name;
    *sp = s.placeholder;
    sp->name = keep;
  }
  s.pixels.clear();
  s.shapes.clear();
  s.width = s.height = 0;
}

bool Atlas::IsLoaded() { return State().loaded; }
const std::vector<std::uint8_t>& Atlas::PagePixels() { return State().pixels; }
int Atlas::PageWidth() { return State().width; }
int Atlas::PageHeight() { return State().height; }
const std::vector<std::uint8_t>& Atlas::ShapeTexels() { return State().shapes; }
int Atlas::ShapeCount() { return int(State().shapes.size() / (kShapeTexels * 4)); }

}  // namespace engine
