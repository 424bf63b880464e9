// Messages and fields written into one buffer.
#include "board/RecordText.h"

namespace {
constexpr char kHex[] = "0123456789abcdef";
}

void RecordText::Append(std::string& out, std::initializer_list<Piece> pieces) {
  for (const Piece& p : pieces) {
    if (!p.isNumber) {
      out += p.text;
      continue;
    }
    // Negated as unsigned, because the lowest long long has no positive counterpart.
    unsigned long long v = p.number < 0 ? 0ull - static_cast<unsigned long long>(p.number)
                                        : static_cast<unsigned long long>(p.number);
    // Twenty digits hold the largest 64-bit value; they are made last digit first and copied out
    // backwards.
    char digits[20];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10);
    while (v /= 10);
    if (p.number < 0) out += '-';
    while (n) out += digits[--n];
  }
}

std::string RecordText::Join(std::initializer_list<Piece> pieces) {
  std::string out;
  Append(out, pieces);
  return out;
}

std::uint32_t RecordText::Fnv1a(std::string_view s) {
  std::uint32_t h = 2166136261u;
  // The bytes are read as unsigned, or those above 127 would hash differently where char is
  // signed.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Takes the top digit first: 0x2a with 4 digits gives "002a". Higher digits that do not fit are
// dropped.
void RecordText::AppendHex(std::string& out, std::uint64_t v, int digits) {
  while (digits--) out += kHex[(v >> (4 * digits)) & 15];
}

bool RecordText::ParseHex(std::string_view s, std::size_t digits, std::uint64_t& out) {
  if (s.size() != digits) return false;
  out = 0;
  for (char c : s) {
    // Upper case is refused, so a value has one spelling.
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    out = out << 4 | static_cast<std::uint64_t>(d);
  }
  return true;
}

std::string_view RecordText::Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  // Text of blanks alone ends here, since substr at npos would throw.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
