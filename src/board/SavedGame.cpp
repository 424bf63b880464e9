// The saved game under "keyMap": its record, reader and writer.
#include "board/SavedGame.h"

#include "engine/core/Json.h"

namespace SavedGame {

std::optional<std::string> RescaleScore(const std::string& keyMap, int divisor) {
  engine::Json doc;
  if (divisor == 0 || !engine::ParseJson(keyMap, doc) || !doc.is_object() || !doc.contains("score") ||
      !doc["score"].is_number_integer())
    return std::nullopt;
  doc["score"] = doc["score"].get<long long>() / divisor;
  return doc.dump();
}

}  // namespace SavedGame
