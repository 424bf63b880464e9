// Whole-file reads shared by the platform backends. C stdio rather than streams: the web
// build would otherwise carry the stream and locale code for this one read.
#include "engine/platform/FileSystem.h"

#include <sys/stat.h>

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

std::string ExportBesideSettings(const std::string& settingsPath, const std::string& fileName,
                                 const std::string& text) {
  // A plain name only: nothing from outside picks the folder.
  if (settingsPath.empty() || fileName.empty() || fileName.find_first_of("/\\") != std::string::npos ||
      fileName[0] == '.')
    return "";
  const size_t slash = settingsPath.find_last_of('/');
  const std::string dir =
      (slash == std::string::npos ? std::string(".") : settingsPath.substr(0, slash)) + "/exports";
  mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/" + fileName, temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return "";
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return "";
  }
  return path;
}

}  // namespace engine
