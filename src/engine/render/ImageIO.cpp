// PNG in and out through stb_image / stb_image_write (their one implementation lives here),
// and pictures the web page decoded already. A web build whose page decodes every picture
// (BP_PAGE_DECODES_PICTURES) carries no PNG code at all.
#include "engine/render/ImageIO.h"

// stdio, not iostreams: the web build carries no stream or locale code for these.
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/platform/FileSystem.h"

#ifndef BP_PAGE_DECODES_PICTURES

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
// Emscripten's sysroot does not see /usr/include, where Debian keeps the stb headers.
#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#else
#include "/usr/include/stb/stb_image.h"
#include "/usr/include/stb/stb_image_write.h"
#endif
#endif

namespace engine::image {

namespace {

// "BPIX", then width, height and channels (little-endian 32-bit), then the rows, top first:
// what the web page makes of a picture it decoded (apps/web/index.html).
bool DecodePlain(std::vector<std::uint8_t>& bytes, Image& out) {
  if (bytes.size() < 16 || std::memcmp(bytes.data(), "BPIX", 4) != 0) return false;
  auto u32 = [&](size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
  };
  const std::uint32_t w = u32(4), h = u32(8), n = u32(12);
  if (w == 0 || h == 0 || w > 16384 || h > 16384 || n < 1 || n > 4) return false;
  if (bytes.size() - 16 != size_t(w) * size_t(h) * size_t(n)) return false;
  out.width = int(w);
  out.height = int(h);
  out.channels = int(n);
  // The rows slide over the head within the same memory: a sprite page is a megabyte.
  std::memmove(bytes.data(), bytes.data() + 16, bytes.size() - 16);
  bytes.resize(bytes.size() - 16);
  out.pixels = std::move(bytes);
  return true;
}

}  // namespace

bool DecodePng(std::vector<std::uint8_t> bytes, Image& out) {
  if (DecodePlain(bytes, out)) return true;
#ifdef BP_PAGE_DECODES_PICTURES
  return false;
#else
  if (bytes.empty()) return false;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 0);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.channels = n;
  out.pixels.assign(data, data + size_t(w) * size_t(h) * size_t(n));
  stbi_image_free(data);
  return true;
#endif
}

#ifndef BP_PAGE_DECODES_PICTURES
static void WriteToVector(void* ctx, void* data, int size) {
  auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
  auto* p = static_cast<std::uint8_t*>(data);
  v->insert(v->end(), p, p + size);
}
#endif

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
#ifdef BP_PAGE_DECODES_PICTURES
  (void)path;
  return false;  // no screenshots in the browser
#else
  std::vector<std::uint8_t> png;
  if (!stbi_write_png_to_func(WriteToVector, &png, width, height, 4, rgba.data(), width * 4)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && wrote;
#endif
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

}  // namespace engine::image
