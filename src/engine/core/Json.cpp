// Non-throwing JSON entry points.
#include "engine/core/Json.h"

namespace engine {

bool ParseJson(const std::string& text, Json& out, std::string* error) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const std::exception& e) {
    out = nullptr;
    if (error) *error = e.what();
  } catch (...) {
    out = nullptr;
    if (error) *error = "unknown JSON failure";
  }
  return false;
}

std::string DumpJson(const Json& value, int indent) {
  try {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return "null";
  }
}

}  // namespace engine
