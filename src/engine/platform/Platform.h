// What a backend provides to the engine. Backends are thin: everything with behaviour
// (mixer, batcher, atomic settings, routines) is engine code shared by all targets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Durable bytes for the stored settings.
class Storage {
 public:
  virtual ~Storage() = default;
  // The last saved bytes; nullopt when nothing was ever saved. `error` is set when a copy
  // exists but cannot be read (the caller then starts from defaults and says so).
  virtual std::optional<std::string> Load(std::string* error) = 0;
  // All-or-nothing: either the new bytes are stored whole or the old ones stay.
  virtual bool Save(const std::string& bytes, std::string* error) = 0;
  // Moves an unreadable copy aside so it is not overwritten; returns where it went.
  virtual std::string MoveAside() = 0;
  virtual std::string Describe() const = 0;  // where the data lives, for logs and README
  // The copy stored before the last save, kept as a journal for when the current copy
  // turns out unreadable; nullopt where there is none (or no such copy is kept).
  virtual std::optional<std::string> LoadPrevious(std::string* /*error*/) { return std::nullopt; }
  virtual std::string DescribePrevious() const { return ""; }
  // Asks that the store be kept when the device runs short of space (a browser may evict a
  // page's storage otherwise). Called once there is something to lose; a refusal is fine.
  virtual void KeepFromEviction() {}
  // The stored file's path, empty when the data lives in no file (the browser's storage).
  virtual std::string FilePath() const { return ""; }
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual double NowSeconds() = 0;  // monotonic real time
  virtual Storage& GetStorage() = 0;
  // Opens a web address (http or https only; anything else is refused), no shell involved.
  virtual bool OpenUrl(const std::string& url) = 0;
  static bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  }
  // A browser opens an address only inside the handler of the tap that asks for it. While
  // armed, a tap that goes down and up inside `area` (pixels, top-left origin) opens `url`
  // there and then; the OpenUrl of the same address that the game makes in the next frame
  // is then not repeated. Elsewhere OpenUrl from the frame serves, and these do nothing.
  struct PixelRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  };
  virtual void ArmUrlForTap(const std::string& url, PixelRect area) {}
  virtual void DisarmUrlForTap() {}
  virtual void Quit() = 0;
  // False where the app cannot close itself (a web page cannot close its tab).
  virtual bool CanQuit() const { return true; }
  // The device's vibration motor: absent by default. CanVibrate says whether one is there
  // (the game offers its switch only then); Vibrate asks for one pulse of that length.
  virtual bool CanVibrate() const { return false; }
  virtual void Vibrate(int milliseconds) {}
  virtual std::string AppIdentifier() const { return "com.studio.blockpuzzle"; }
  virtual bool HasGl() const = 0;  // a GLES2/WebGL context is current
  // Reads a whole file of the app's content or assets; nullopt when missing.
  virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) = 0;
  virtual const char* Name() const = 0;  // "sdl", "web", "headless"
  // Says a short text to screen readers (the web page's live region); elsewhere nothing.
  virtual void Announce(const char* text) {}
  // The system asks for less motion (a browser's prefers-reduced-motion).
  virtual bool PrefersReducedMotion() const { return false; }
  // Hands a text to the player as a file named `fileName` (a plain name, no folders): on the
  // desktop a file beside the stored settings, in the browser a download. Returns where it
  // went for the player to be told, empty when it could not be written.
  virtual std::string ExportText(const std::string& fileName, const std::string& text) { return ""; }
  // The text the player hands back, given to `done`: on the desktop at once, from the file
  // `fileName` where ExportText puts it; in the browser once the page's dialog closes (a file
  // the player chooses or a code pasted), between two frames. Nothing, with why, when there is
  // none; a text of `most` + 1 bytes marks one too long.
  using ImportDone = std::function<void(std::optional<std::string> text, const std::string& why)>;
  virtual void ImportText(const std::string& fileName, std::size_t most, ImportDone done) {
    done(std::nullopt, "this device cannot import");
  }
};

}  // namespace engine
