// icon_tool paints the web app's home-screen icons with the art tool's canvas.
// Usage: icon_tool OUT_DIR -> icon-32.png (tab), icon-180.png (iOS home screen), icon-192.png,
//        icon-512.png, icon-maskable-512.png (manifest)
//        icon_tool --hicolor DIR NAME -> DIR/<N>x<N>/apps/NAME.png, the desktop's theme sizes
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "../art/Canvas.h"

namespace {

// The picture on a unit square (0..1): a board corner with an L piece dropping in.
// Maskable icons are cropped to a circle by the launcher: full-bleed plate, smaller cells.
void PaintIcon(Canvas& c, bool maskable) {
  const float s = float(c.Width());
  const float inset = maskable ? 0.f : s * 0.04f;
  Sdf plate = sdf::RoundRect(s / 2, s / 2, s / 2 - inset, s / 2 - inset, maskable ? 0.f : s * 0.2f);
  c.Fill(plate, paint::Radial(s * 0.35f, s * 0.25f, s * 0.95f, RGBA::Hex(0x33408A), RGBA::Hex(0x0E1330)));

  // A 3 x 3 patch of cells; safe area 0.8 of the side for maskable icons.
  const float area = maskable ? 0.56f : 0.7f;
  const float cell = s * area / 3.f;
  const float gap = cell * 0.08f;
  const float x0 = (s - cell * 3.f) / 2.f, y0 = (s - cell * 3.f) / 2.f;
  const RGBA colours[9] = {
      RGBA::Hex(0xFF9A2E), RGBA(0, 0, 0, 0),      RGBA(0, 0, 0, 0),
      RGBA::Hex(0xFF9A2E), RGBA::Hex(0x3FA2FF),  RGBA::Hex(0x3FA2FF),
      RGBA::Hex(0xFF9A2E), RGBA::Hex(0xFF9A2E),  RGBA::Hex(0x3FA2FF)};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) {
      float cx = x0 + cell * (float(col) + 0.5f), cy = y0 + cell * (float(r) + 0.5f);
      float half = cell / 2 - gap;
      Sdf box = sdf::RoundRect(cx, cy, half, half, cell * 0.16f);
      RGBA k = colours[r * 3 + col];
      if (k.a == 0) {
        c.Fill(box, RGBA(1, 1, 1, 0.08f));
        continue;
      }
      c.DropShadow(box, 0, cell * 0.05f, cell * 0.06f, RGBA(0, 0, 0, 0.45f));
      c.Fill(box, paint::Vertical(cy - half, k.Shade(0.25f), cy + half, k.Shade(-0.25f)));
      c.Bevel(box, cell * 0.1f, RGBA(1, 1, 1, 0.5f), RGBA(0, 0, 0.2f, 0.35f));
      c.InnerHighlight(box, cell * 0.1f, RGBA(1, 1, 1, 0.45f), cy - half, cy);
    }
}

bool Write(const std::string& dir, const std::string& name, int size, bool maskable, bool fewShades = true) {
  Canvas c(size, size);
  c.Clear();
  PaintIcon(c, maskable);
  std::string path = dir + "/" + name;
  auto rgba = c.ToRGBA8();
  // The tab icon is fetched on every first visit: fewer distinct shades pack much smaller and
  // look the same at 32 px. Fully clear pixels stay clear.
  if (fewShades && size <= 32)
    for (auto& v : rgba) v = std::uint8_t(std::min(255, (v + 8) / 17 * 17));
  if (!stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4)) {
    std::fprintf(stderr, "icon_tool: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: icon_tool OUT_DIR\n");
    return 2;
  }
  std::string out = argv[1];
  stbi_write_png_compression_level = 9;
  if (out == "--hicolor") {
    if (argc < 4) {
      std::fprintf(stderr, "usage: icon_tool --hicolor DIR NAME\n");
      return 2;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
      const std::string dir =
          std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      if (!Write(dir, std::string(argv[3]) + ".png", size, false, false)) return 1;
    }
    std::printf("icon_tool: hicolor icons -> %s\n", argv[2]);
    return 0;
  }
  bool ok = Write(out, "icon-32.png", 32, false) && Write(out, "icon-180.png", 180, false) && Write(out, "icon-192.png", 192, false) &&
            Write(out, "icon-512.png", 512, false) && Write(out, "icon-maskable-512.png", 512, true);
  if (ok) std::printf("icon_tool: 5 icons -> %s\n", out.c_str());
  return ok ? 0 : 1;
}
