// Whole-file reads shared by the platform backends. C stdio rather than streams: the web
// build would otherwise carry the stream and locale code for this one read.
#include "engine/platform/FileSystem.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif
#include <cstdio>

namespace engine {

namespace {
FileSource gSource = nullptr;
}

void SetFileSource(FileSource source) { gSource = source; }

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  if (gSource) return gSource(path);
#ifdef BP_NO_FILE_SYSTEM
  // The page's files come only from its pack: no stdio or system-call glue in the download.
  (void)path;
  return std::nullopt;
#else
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
#endif
}

#ifndef __EMSCRIPTEN__
// Only the desktop and headless backends export to a file; the page hands out a download.
namespace {
// The exports folder beside the settings; empty unless `fileName` is a plain name, so nothing
// from outside picks the folder.
std::string ExportsFolder(const std::string& settingsPath, const std::string& fileName) {
  if (settingsPath.empty() || fileName.empty() || fileName.find_first_of("/\\") != std::string::npos ||
      fileName[0] == '.')
    return "";
  const size_t slash = settingsPath.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : settingsPath.substr(0, slash)) + "/exports";
}
}  // namespace

std::string ExportBesideSettings(const std::string& settingsPath, const std::string& fileName,
                                 const std::string& text) {
  const std::string dir = ExportsFolder(settingsPath, fileName);
  if (dir.empty()) return "";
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

std::optional<std::string> ImportBesideSettings(const std::string& settingsPath, const std::string& fileName,
                                                std::size_t limit, std::string* error) {
  const std::string dir = ExportsFolder(settingsPath, fileName);
  if (dir.empty()) {
    if (error) *error = "no folder to import from";
    return std::nullopt;
  }
  return ReadRegularFile(dir + "/" + fileName, limit, nullptr, error);
}
#endif

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, FileFault* fault,
                                           std::string* error) {
  auto fail = [&](FileFault f, std::string why) -> std::optional<std::string> {
    if (fault) *fault = f;
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (fault) *fault = FileFault::None;
#ifdef __EMSCRIPTEN__
  // The page's files are its own packed ones (no FIFOs or devices); the plain read keeps
  // the system-call glue and the errno texts out of the download.
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return fail(FileFault::Missing, "cannot read " + path);
  if (bytes->size() > limit) return fail(FileFault::TooLarge, path + " is larger than allowed");
  return std::string(bytes->begin(), bytes->end());
#else
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return fail(missing ? FileFault::Missing : FileFault::ReadFailed,
                "cannot open " + path + ": " + std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    std::string why = "cannot inspect " + path + ": " + std::strerror(errno);
    ::close(fd);
    return fail(FileFault::ReadFailed, why);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(FileFault::NotRegular, path + " is not a regular file");
  }
  if (std::uint64_t(st.st_size) > limit) {
    ::close(fd);
    return fail(FileFault::TooLarge, path + " is " + std::to_string(st.st_size) + " bytes, more than the " +
                                         std::to_string(limit) + " allowed");
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return fail(FileFault::ReadFailed, why);
    }
    if (n == 0) break;
    bytes.append(buffer, std::size_t(n));
    // A file that grows while it is read is cut off at the limit, not read on without end.
    if (bytes.size() > limit) {
      ::close(fd);
      return fail(FileFault::TooLarge,
                  path + " grew past " + std::to_string(limit) + " bytes while it was read");
    }
  }
  ::close(fd);
  return bytes;
#endif
}

}  // namespace engine
