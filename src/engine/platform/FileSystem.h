// Whole-file reads shared by the platform backends, and the one place a backend can put an
// in-memory file table in front of the disk (the web build's packed data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file's bytes, or nothing when it cannot be opened or a read fails part way. With a
// file source set, that source alone answers.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

// Writes `text` as `fileName` in an "exports" folder beside the stored settings file, all or
// nothing (a temporary file renamed over it); returns the file's path, empty on failure.
std::string ExportBesideSettings(const std::string& settingsPath, const std::string& fileName,
                                 const std::string& text);

// Reads `fileName` back from that folder; at most `limit` bytes.
std::optional<std::string> ImportBesideSettings(const std::string& settingsPath, const std::string& fileName,
                                                std::size_t limit, std::string* error);

// Why ReadRegularFile gave nothing.
enum class FileFault { None, Missing, NotRegular, TooLarge, ReadFailed };

// A regular file of at most `limit` bytes, read whole without ever blocking on what is not a
// plain file (a FIFO, a device, a folder): the type and size are checked before any byte is
// read. Nothing, with `fault` and a readable `error` naming the path, otherwise.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, FileFault* fault,
                                           std::string* error);

using FileSource = std::optional<std::vector<std::uint8_t>> (*)(const std::string& path);
// Null goes back to the disk.
void SetFileSource(FileSource source);

}  // namespace engine
