// The headless backend: virtual clock, profile-folder settings, offscreen GL on demand.
#include "engine/platform/headless/HeadlessPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/settings/FileStorage.h"

namespace engine {

namespace fs = std::filesystem;

// Keeps settings in a profile folder and opens a hidden GL surface only when StartGl is called.
// The constructor settles the folder first, because the storage path is built from it, and export
// and import then work from that storage's file path. Teardown goes in the order GL, storage, then
// the folder.
HeadlessPlatform::HeadlessPlatform(std::string profileDir) : profileDir_(std::move(profileDir)) {
  if (profileDir_.empty()) {
    std::string pattern = (fs::temp_directory_path() / "blockpuzzle-profile-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's own writable buffer.
    if (char* made = mkdtemp(pattern.data())) {
      profileDir_ = made;
      ownsProfile_ = true;
    } else {
      Log::Error("headless: cannot make a temporary profile folder under " + fs::temp_directory_path().string());
      profileDir_ = ".";
    }
  } else {
    std::string error;
    if (!FileStorage::MakeDirs(profileDir_, &error)) Log::Error("headless: profile folder: " + error);
  }
  storage_ = std::make_unique<FileStorage>(FileStorage::PathIn(profileDir_));
}

HeadlessPlatform::~HeadlessPlatform() {
  StopGl();
  storage_.reset();
  // Only a folder made by the constructor is deleted; a caller's folder and the "." fallback stay.
  // The error_code overload reports a failed removal without throwing from the destructor.
  if (ownsProfile_) {
    std::error_code ec;
    fs::remove_all(profileDir_, ec);
  }
}

bool HeadlessPlatform::StartGl(int width, int height) {
  // A repeated call keeps the open surface at its first size and ignores the new one.
  if (gl_) return true;
  // Tests and CI have no display: always the offscreen driver, whatever the environment says.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  std::string error;
  gl_ = OpenGlWindow("blockpuzzle-headless", width, height, SDL_WINDOW_HIDDEN, &error);
  if (!gl_) {
    Log::Error("headless: no offscreen GL, drawing is off (" + error + ")");
    return false;
  }
  SDL_GL_SetSwapInterval(0);
  return true;
}

void HeadlessPlatform::StopGl() {
  if (!gl_) return;
  CloseGlWindow(gl_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Storage& HeadlessPlatform::GetStorage() { return *storage_; }

bool HeadlessPlatform::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error("refused to open a non-web address: " + url);
    return false;
  }
  Log::Info("OpenUrl: " + url);
  openedUrls_.push_back(url);
  return true;
}

std::optional<std::vector<std::uint8_t>> HeadlessPlatform::ReadFile(const std::string& path) {
  return ReadWholeFile(path);
}

std::string HeadlessPlatform::ExportText(const std::string& fileName, const std::string& text) {
  return ExportBesideSettings(GetStorage().FilePath(), fileName, text);
}

void HeadlessPlatform::ImportText(const std::string& fileName, std::size_t most, ImportDone done) {
  std::string why;
  auto text = ImportBesideSettings(GetStorage().FilePath(), fileName, most, &why);
  // The callback runs before ImportText returns, whether or not a text was read.
  done(std::move(text), why);
}

}  // namespace engine
