// Whole-file reads shared by the platform backends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file's bytes, or nothing when it cannot be opened or a read fails part way.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

}  // namespace engine
