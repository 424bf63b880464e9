// The headless backend: a virtual clock (frames x 1/60 s), settings in a profile folder,
// files from disk, and an offscreen GLES2 context only when rendering is asked for.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlGl.h"

namespace engine {

class FileStorage;

class HeadlessPlatform : public Platform {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // An empty profileDir makes a fresh temporary folder, removed with the platform.
  explicit HeadlessPlatform(std::string profileDir);
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;

  // Opens the offscreen GL surface (SDL "offscreen" driver). False, with a logged error,
  // when no GLES2 context can be made; the run then goes on without drawing.
  bool StartGl(int width, int height);
  void StopGl();

  // The virtual clock: real time is exactly the number of frames stepped x 1/60 s.
  void StepFrame() { ++frames_; }
  std::uint64_t FramesStepped() const { return frames_; }

  double NowSeconds() override { return double(frames_) * kFrame; }
  Storage& GetStorage() override;
  bool OpenUrl(const std::string& url) override;
  std::string ExportText(const std::string& fileName, const std::string& text) override;
  void ImportText(const std::string& fileName, std::size_t most, ImportDone done) override;
  void Quit() override { quitRequested_ = true; }
  bool HasGl() const override { return static_cast<bool>(gl_); }
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override;
  const char* Name() const override { return "headless"; }
  void Announce(const char* text) override { announced_.push_back(text); }
  std::vector<std::string> TakeAnnounced() { return std::move(announced_); }
  // Stands in for a phone's motor by default, recording each pulse's length.
  bool CanVibrate() const override { return canVibrate_; }
  void Vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }
  void SetCanVibrate(bool can) { canVibrate_ = can; }
  std::vector<int> TakeVibrations() { return std::exchange(vibrations_, {}); }

  const std::string& ProfileDir() const { return profileDir_; }
  bool QuitWasRequested() const { return quitRequested_; }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

 private:
  std::string profileDir_;
  bool ownsProfile_ = false;
  std::unique_ptr<FileStorage> storage_;
  GlWindow gl_;
  std::uint64_t frames_ = 0;
  bool quitRequested_ = false;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> announced_;
  bool canVibrate_ = true;
  std::vector<int> vibrations_;
};

}  // namespace engine
