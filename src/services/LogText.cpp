// Escaping of outside texts before they reach the log.
#include "services/LogText.h"

#include <cstdio>

std::string EscapeForLog(std::string_view text, std::size_t maxLength) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  std::size_t shown = 0;
  for (unsigned char c : text) {
    if (shown == maxLength) {
      out += "...";
      break;
    }
    ++shown;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02X", c);
      out += '\\';
      out += 'x';
      out += buf;
    }
  }
  out += '"';
  return out;
}
