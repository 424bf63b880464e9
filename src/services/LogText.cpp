// Escaping of outside texts before they reach the log.
#include "services/LogText.h"


std::string EscapeForLog(std::string_view text, std::size_t maxLength) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  std::size_t shown = 0;
  // Unsigned, so a byte of 0x80 or more gives hex digits from 0 to 15 and not a negative index.
  for (unsigned char c : text) {
    // Counts source bytes, not escaped ones, and a text of exactly maxLength bytes gets no dots.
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
      // A newline, 0x0A, comes out as the four characters \x0A.
      const char* hex = "0123456789ABCDEF";
      out += '\\';
      out += 'x';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  out += '"';
  return out;
}
