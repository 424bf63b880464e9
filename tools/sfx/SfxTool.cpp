// sfx_tool OUTDIR: writes every game sound into OUTDIR/NAME.wav (22050 Hz, mono, 16-bit) for
// listening. The game itself makes these same recipes when it first plays them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/SoundRecipes.h"

namespace {

// Renders each named recipe to float samples and saves it as a WAV file. The encoder builds the
// whole file in memory, appending every number low byte first as RIFF requires. The main loop
// stops at the first write failure, leaving earlier files in place.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
  std::vector<std::uint8_t> b;
  const unsigned dataBytes = unsigned(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // Counts everything after these first 8 bytes: 100 samples give 200 data bytes, so 236 here and
  // a 244-byte file.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, unsigned(rate));
  Put32(b, unsigned(rate * 2));
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  // Clamping first makes loud peaks saturate instead of wrapping to the opposite sign; -1 becomes
  // -32767, stored as 01 80.
  for (float v : samples) Put16(b, std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.0))));
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sfx_tool OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  size_t total = 0;
  for (const auto& name : SoundRecipeNames()) {
    const auto bytes = EncodeWav(MakeSound(name).Samples(), engine::synth::kRate);
    const std::string path = dir + "/" + name + ".wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A short write counts as failure too, and f may be null here, hence the check before closing.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      std::fprintf(stderr, "sfx_tool: cannot write %s\n", path.c_str());
      if (f) std::fclose(f);
      return 1;
    }
    std::fclose(f);
    total += bytes.size();
  }
  std::printf("sfx_tool: %zu sounds, %zu bytes in %s\n", SoundRecipeNames().size(), total, dir.c_str());
  return 0;
}
