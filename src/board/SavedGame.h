// The saved game under "keyMap": its record, reader and writer.
#pragma once
#include <optional>
#include <string>

namespace SavedGame {
// The stored text with its score divided by `divisor` (truncated toward zero), or nothing
// when the text is not a readable record (the caller logs and leaves it).
std::optional<std::string> RescaleScore(const std::string& keyMap, int divisor);
}  // namespace SavedGame
