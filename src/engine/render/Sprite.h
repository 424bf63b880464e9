// Sprites from the texture atlas, looked up by name.
#pragma once
#include <cstdint>
#include <string>
#include <map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
  std::string name;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // atlas texture coordinates; v0 = the top row
  float width = 1, height = 1;           // world units at scale 1
  Vec2 pivot{0.5f, 0.5f};
  int texture = 0;                       // renderer texture slot (atlas pages)
  // A shape sprite (>= 0: its style row) is drawn by the shader, not from the page; its
  // lengths are design pixels of a shapeW x shapeH quad.
  int shape = -1;
  float shapeW = 0, shapeH = 0;
  std::uint8_t shapeHead[12] = {};  // the style row's first three texels
};

class Atlas {
 public:
  // Loads "atlas.json" + "atlas.png" from the assets folder. Returns false and logs an
  // error when missing or unreadable; lookups then return a 1x1 white placeholder.
  static bool Load(const std::string& assetsDir);
  static const Sprite* Get(const std::string& name);  // null when unknown (logged once)
  static const Sprite* White();                        // a plain white sprite
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
  static void Clear();

  // Loads from bytes already read (json text, png file); false and logged when unreadable.
  static bool LoadFromMemory(const std::string& json, std::vector<std::uint8_t> png);
  static bool IsLoaded();  // false: every lookup gives the white placeholder
  // The page as premultiplied RGBA rows, top first (what the renderer uploads).
  static const std::vector<std::uint8_t>& PagePixels();
  static int PageWidth();
  static int PageHeight();
  // The shape sprites' style rows, kShapeTexels RGBA8 texels each, row i = Sprite::shape i.
  static const std::vector<std::uint8_t>& ShapeTexels();
  static int ShapeCount();
};

}  // namespace engine
