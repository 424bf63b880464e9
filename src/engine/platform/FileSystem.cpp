// Whole-file reads shared by the platform backends. C stdio rather than streams: the web
// build would otherwise carry the stream and locale code for this one read.
#include "engine/platform/FileSystem.h"

#include <cstdio>

namespace engine {

namespace {
FileSource gSource = nullptr;
}

void SetFileSource(FileSource source) { gSource = source; }

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  if (gSource) return gSource(path);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace engine
