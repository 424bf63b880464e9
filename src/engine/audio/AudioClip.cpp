// WAV reading for clips: 16-bit PCM (mono or stereo, stereo folded to mono).
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Joins the bytes low byte first, whatever the machine's own byte order. The top byte is widened
// to unsigned before its shift, since a promoted int would run into the sign bit from 0x80 up.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

Shared<AudioClip> AudioClip::LoadWav(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  auto fail = [&](const std::string& why) -> Shared<AudioClip> {
    Log::Error("audio: cannot read sound \"" + name + "\": " + why);
    return nullptr;
  };
  const size_t size = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  int channels = 0, rate = 0, bits = 0, format = 0;
  bool haveFormat = false;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Chunks may come in any order and unknown ones are stepped over, so the checks wait until the
  // walk is done. The condition keeps the 8-byte id and length inside the buffer.
  for (size_t at = 12; at + 8 <= size;) {
    const std::uint8_t* chunk = b + at;
    size_t len = U32(chunk + 4);
    size_t body = at + 8;
    if (len > size - body) len = size - body;  // a truncated last chunk: keep what is there
    if (std::memcmp(chunk, "fmt ", 4) == 0 && len >= 16) {
      format = U16(b + body);
      channels = U16(b + body + 2);
      rate = int(U32(b + body + 4));
      bits = U16(b + body + 14);
      // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format GUID.
      if (format == 0xFFFE && len >= 26) format = U16(b + body + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b + body;
      dataSize = len;
    }
    at = body + len + (len & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) return fail("no format chunk");
  if (format != 1 || bits != 16) return fail("only 16-bit PCM is supported");
  if (channels < 1 || channels > 2) return fail("only mono or stereo is supported");
  if (rate < 1000 || rate > 192000) return fail("sample rate " + std::to_string(rate) + " is out of range");
  if (!data) return fail("no data chunk");

  auto clip = MakeShared<AudioClip>();
  clip->name = name;
  clip->sampleRate = rate;
  // Rounds down, dropping a partial last frame: 10 bytes of stereo give 10 / 4 = 2 frames. An
  // empty data chunk still yields a clip, with no samples, which Mixer::Start turns away with id
  // 0.
  const size_t frames = dataSize / (2 * size_t(channels));
  clip->samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    float sum = 0;
    // The cast restores the sign: 0xC000 becomes -16384, so -0.5. Averaging the channels below,
    // rather than just adding them, keeps two loud ones within -1..1.
    for (int c = 0; c < channels; ++c) sum += float(std::int16_t(U16(data + (i * channels + c) * 2))) / 32768.f;
    clip->samples[i] = sum / float(channels);
  }
  return clip;
}

}  // namespace engine
