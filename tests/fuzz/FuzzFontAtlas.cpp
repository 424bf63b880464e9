// The font and atlas indexes: any index text over a real page loads or is refused with a
// logged error, and what loads can be laid out and looked up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/render/Font.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// A small page, written once: the index is what is fuzzed, not the PNG decoder.
const std::vector<std::uint8_t>& Page() {
  static std::vector<std::uint8_t> png = [] {
    std::vector<std::uint8_t> rgba(64 * 64 * 4, 200);
    const std::string path = "/tmp/bp-fuzz-page-" + std::to_string(::getpid()) + ".png";
    std::vector<std::uint8_t> bytes;
    if (engine::image::WritePng(path, 64, 64, rgba)) engine::image::ReadFile(path, bytes);
    ::unlink(path.c_str());
    return bytes;
  }();
  return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  if (size == 0) return 0;
  FUZZ_CHECK(!Page().empty(), "the page could not be made");
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    engine::Font font;
    if (font.LoadFromMemory(text, Page())) {
      std::vector<engine::GlyphQuad> quads;
      font.Layout("Progress can't be saved: 0123\nWg", 1.0f, 1.0f, engine::TextAlign::Center, quads);
      (void)font.Measure("NEW BEST!", 0.5f, 1.2f);
    }
  } else {
    if (engine::Atlas::LoadFromMemory(text, Page()))
      for (const std::string& name : engine::Atlas::Names())
        FUZZ_CHECK(engine::Atlas::Get(name), "a listed sprite is missing");
    engine::Atlas::Clear();
  }
  return 0;
}
