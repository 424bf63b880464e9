// Non-throwing JSON entry points.
#include "engine/core/Json.h"

namespace engine {

// Both functions forward to JsonValue, passing the caller's limits, error pointer and indent
// through unchanged.
bool ParseJson(const std::string& text, Json& out, std::string* error, const JsonLimits& limits) {
  return JsonValue::Parse(text, out, error, limits);
}

std::string DumpJson(const Json& value, int indent) { return value.dump(indent); }

}  // namespace engine
