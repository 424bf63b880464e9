// JSON for saved games, content files and the automation protocol, through nlohmann-json,
// with entry points that never throw (a bad file is an error line, not a crash).
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// Parses `text` into `out`; on failure returns false, leaves `out` null and sets `error`.
bool ParseJson(const std::string& text, Json& out, std::string* error = nullptr);
// Serialises; invalid UTF-8 in strings is replaced rather than thrown over.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace engine
