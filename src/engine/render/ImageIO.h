// PNG decoding and encoding for the renderer (atlas and font pages in, screenshots out).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0, height = 0, channels = 0;  // channels as stored: 1 (grey) .. 4 (RGBA)
  std::vector<std::uint8_t> pixels;          // rows top first
};

namespace image {
// Decodes PNG bytes keeping their channel count, or takes a picture the web page decoded
// already ("BPIX" plain pixels, which keep the bytes' memory when moved in); false when unreadable.
bool DecodePng(std::vector<std::uint8_t> bytes, Image& out);
// Writes RGBA rows (top first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Whole file, or false when it cannot be read.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out);
}  // namespace image

}  // namespace engine
