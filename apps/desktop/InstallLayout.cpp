#include "InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameDir(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

bool HasContent(const fs::path& content, const fs::path& assets) {
  std::error_code ec;
  return fs::is_regular_file(content / "layout.json", ec) && fs::is_regular_file(assets / "atlas.json", ec);
}

}  // namespace

InstallLayout InstallLayout::Find(const std::string& exeDir) {
  InstallLayout out;
  if (!exeDir.empty()) {
    const fs::path data = fs::path(exeDir) / BP_DATA_FROM_BIN;
    if (HasContent(data / "content", data / "assets")) {
      out.contentDir = (data / "content").lexically_normal().string();
      out.assetsDir = (data / "assets").lexically_normal().string();
      return out;
    }
    // Only the binary in the build tree reads the source tree: a copied or installed one
    // must never pick up whatever checkout happens to sit at the old path.
    if (SameDir(exeDir, BP_BUILD_BIN_DIR)) {
      out.contentDir = BP_CONTENT_DIR;
      out.assetsDir = BP_ASSETS_DIR;
      return out;
    }
  }
  out.error = "no game data next to the binary (looked in " +
              (fs::path(exeDir.empty() ? "?" : exeDir) / BP_DATA_FROM_BIN).lexically_normal().string() +
              "); reinstall, or pass --content DIR and --assets DIR";
  return out;
}

std::string InstallLayout::ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}
