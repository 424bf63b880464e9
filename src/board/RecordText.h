// The plain-text pieces the game's records and the progress file share: the FNV-1a check,
// fixed-width hex fields, and one buffer for messages built from words and numbers (no
// temporary string per piece).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class RecordText {
 public:
  // A word or a whole number of a message.
  struct Piece {
    Piece(const char* s) : text(s) {}
    Piece(std::string_view s) : text(s) {}
    Piece(const std::string& s) : text(s) {}
    Piece(int n) : number(n), isNumber(true) {}
    Piece(std::size_t n) : number(static_cast<long long>(n)), isNumber(true) {}
    std::string_view text;
    long long number = 0;
    bool isNumber = false;
  };
  static std::string Join(std::initializer_list<Piece> pieces);
  static void Append(std::string& out, std::initializer_list<Piece> pieces);

  static std::uint32_t Fnv1a(std::string_view s);
  // `digits` lower-case hex digits of `v`, leading zeros kept.
  static void AppendHex(std::string& out, std::uint64_t v, int digits);
  // Exactly `digits` lower-case hex digits.
  static bool ParseHex(std::string_view s, std::size_t digits, std::uint64_t& out);
  // Trimmed of the spaces and line ends a copied line carries around it.
  static std::string_view Trim(std::string_view s);
};
