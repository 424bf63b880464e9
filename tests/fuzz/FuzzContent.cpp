// The content files: piece templates, the layout and the sound table. The first byte picks
// the reader; a refusal names the file, and accepted pieces keep their promises.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "board/GameContent.h"
#include "ui/AudioManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      PieceSetData pieces;
      std::string error;
      if (!GameContent::ParsePieces(text, "pieces.json", pieces, error)) {
        FUZZ_CHECK(error.find("pieces.json") != std::string::npos,
                   "a refusal that does not name the file: " + error);
        break;
      }
      for (std::size_t i = 0; i < pieces.all.size(); ++i) {
        FUZZ_CHECK(pieces.all[i].id == int(i), "a template whose id is not its position");
        FUZZ_CHECK(!pieces.all[i].cells.empty(), "a template without cells");
      }
      for (const auto* list : {&pieces.easy, &pieces.normal, &pieces.hard})
        for (int id : *list) FUZZ_CHECK(id >= 0 && id < int(pieces.all.size()), "a band names no template");
      break;
    }
    case 1: {
      GameLayoutData layout;
      GameContent::ParseLayout(text, "layout.json", layout);
      break;
    }
    default: {
      AudioManager audio;
      audio.LoadSoundTable(text, "sounds.json");
      break;
    }
  }
  return 0;
}
