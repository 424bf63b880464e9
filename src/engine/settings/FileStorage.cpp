// Atomic settings file: temporary copy + fsync + rename + folder fsync (POSIX).
#include "engine/settings/FileStorage.h"

#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace engine {

namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename durable: the folder entry itself must reach the disk.
bool SyncFolder(const std::string& dir, std::string* error) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot open folder", dir);
    return false;
  }
  // Some file systems refuse fsync on folders (EINVAL); the rename is then as durable
  // as that file system makes it, which is not a failure of the save.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  if (!ok && error) *error = ErrnoText("cannot sync folder", dir);
  ::close(fd);
  return ok;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

FileStorage::FileStorage(std::string path) : path_(std::move(path)) {}

std::optional<std::string> FileStorage::Load(std::string* error) {
  FileFault fault;
  std::string why;
  std::optional<std::string> bytes = ReadRegularFile(path_, kMaxBytes, &fault, &why);
  // Not there (or its folder not there): nothing was ever saved, a first run.
  if (!bytes && fault != FileFault::Missing && error) *error = why;
  return bytes;
}

std::optional<std::string> FileStorage::LoadPrevious(std::string* error) {
  FileFault fault;
  std::string why;
  std::optional<std::string> bytes = ReadRegularFile(PreviousPath(), kMaxBytes, &fault, &why);
  if (!bytes && fault != FileFault::Missing && error) *error = why;
  return bytes;
}

bool FileStorage::Save(const std::string& bytes, std::string* error) {
  std::string local;
  std::string& err = error ? *error : local;
  // The same bound as the reader's: a file written here is always one the next start reads.
  if (bytes.size() > kMaxBytes) {
    err = "the settings are " + std::to_string(bytes.size()) + " bytes, more than the " +
          std::to_string(kMaxBytes) + " a settings file may hold";
    return false;
  }
  const std::string dir = FolderOf(path_);
  if (!MakeDirs(dir, &err)) return false;

  // One fixed temporary name: a copy left by a killed save is simply overwritten next time.
  const std::string tmp = TempPath();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = ErrnoText("cannot create", tmp);
    return false;
  }
  if (!WriteAll(fd, bytes)) {
    err = ErrnoText("cannot write", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::fsync(fd) != 0) {
    err = ErrnoText("cannot sync", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    err = ErrnoText("cannot close", tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  // The copy being replaced becomes the journal: linked first, so the file is never missing.
  const std::string prev = PreviousPath(), prevTmp = prev + ".tmp";
  ::unlink(prevTmp.c_str());
  if (::link(path_.c_str(), prevTmp.c_str()) == 0 && ::rename(prevTmp.c_str(), prev.c_str()) != 0)
    ::unlink(prevTmp.c_str());
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    err = ErrnoText("cannot rename " + tmp + " to", path_);
    ::unlink(tmp.c_str());
    return false;
  }
  return SyncFolder(dir, &err);
}

std::string FileStorage::MoveAside() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path_ + ".corrupt-" + stamp;
  std::string target = base;
  struct stat st{};
  for (int i = 1; ::stat(target.c_str(), &st) == 0 && i < 1000; ++i) target = base + "-" + std::to_string(i);
  if (::rename(path_.c_str(), target.c_str()) != 0) return "";
  SyncFolder(FolderOf(path_), nullptr);
  return target;
}

std::string FileStorage::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore relative paths.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/blockpuzzle";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/blockpuzzle";
  return "./blockpuzzle-data";
}

std::string FileStorage::PathIn(const std::string& dataDir) {
  if (!dataDir.empty() && dataDir.back() == '/') return dataDir + "settings.json";
  return dataDir + "/settings.json";
}

bool FileStorage::MakeDirs(const std::string& dir, std::string* error) {
  if (dir.empty()) return true;
  std::string part;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    part = dir.substr(0, pos);
    if (part.empty()) continue;
    struct stat st{};
    if (::stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        if (error) *error = ErrnoText("cannot make folder", part);
        return false;
      }
      continue;
    }
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      if (error) *error = ErrnoText("cannot make folder", part);
      return false;
    }
  }
  return true;
}

}  // namespace engine
