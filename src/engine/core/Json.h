// JSON for saved games, content files, stored settings and the state report, through our own
// JsonValue, with entry points that never throw (a bad file is an error line, not a crash).
#pragma once
#include <string>

#include "engine/core/JsonValue.h"

namespace engine {

using Json = JsonValue;

// Parses `text` into `out`; on failure returns false, leaves `out` null and sets `error`.
bool ParseJson(const std::string& text, Json& out, std::string* error = nullptr, const JsonLimits& limits = {});
// Serialises; invalid UTF-8 in strings is replaced rather than thrown over.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace engine
