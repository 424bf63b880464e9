// Durable settings bytes in one file, saved atomically: a kill or crash at any instant
// leaves either the previous or the new copy whole. Used by the desktop and headless apps.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"

namespace engine {

class FileStorage : public Storage {
 public:
  explicit FileStorage(std::string path);

  // nullopt without error when the file does not exist yet. Only a regular file of at most
  // kMaxBytes is read; anything else (a folder, a FIFO, a huge file) is an error.
  std::optional<std::string> Load(std::string* error) override;
  // Temporary file in the same folder, write, flush + fsync, rename over the target,
  // fsync of the folder. Creates the folder when missing.
  bool Save(const std::string& bytes, std::string* error) override;
  // Renames the file to "<path>.corrupt-<timestamp>"; returns the new path ("" on failure).
  std::string MoveAside() override;
  // The copy the last save replaced ("<path>.prev"), kept by a hard link so the file
  // itself is never missing.
  std::optional<std::string> LoadPrevious(std::string* error) override;
  std::string Describe() const override { return path_; }
  std::string DescribePrevious() const override { return PreviousPath(); }
  std::string FilePath() const override { return path_; }

  const std::string& Path() const { return path_; }
  std::string TempPath() const { return path_ + ".tmp"; }
  std::string PreviousPath() const { return path_ + ".prev"; }

  // No settings file of ours comes near this; larger files are refused unread.
  static constexpr std::size_t kMaxBytes = Settings::kMaxBytes;

  // $XDG_DATA_HOME/blockpuzzle, else ~/.local/share/blockpuzzle (not created here).
  static std::string DefaultDataDir();
  // The settings file inside a data folder ("<dir>/settings.json").
  static std::string PathIn(const std::string& dataDir);
  // mkdir -p; false (with `error` set) when some part cannot be made a folder.
  static bool MakeDirs(const std::string& dir, std::string* error);

 private:
  std::string path_;
};

}  // namespace engine
