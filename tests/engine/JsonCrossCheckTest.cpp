// JsonValue against outside references: numbers against the C library's correctly rounded
// readers and shortest writers, documents against nlohmann-json.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/JsonValue.h"

using engine::JsonValue;

namespace {

// A failed parse is reported without stopping the caller. Only the first 80 characters are quoted,
// which keeps a whole document out of the failure message.
JsonValue Read(const std::string& text) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(JsonValue::Parse(text, v, &error)) << text.substr(0, 80) << ": " << error;
  return v;
}

// Significant digits of a number's text, without leading or trailing zeros.
std::string Significant(std::string_view text) {
  // Reduces a number to the digits that carry its value, so different layouts can be compared:
  // "100000000000000000000.0" and "1e+20" both give "1", and "0.00150" gives "15". Sign, point and
  // exponent are dropped, and zero gives an empty string.
  std::string s;
  for (char c : text.substr(0, text.find_first_of("eE"))) {
    // A zero counts only after some nonzero digit has been kept, which drops the leading ones.
    if (c >= '0' && c <= '9' && (c != '0' || !s.empty())) s += c;
  }
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

// Without a precision, to_chars writes the fewest digits that read back to the same value of type
// F. The type matters: 0.1f needs one digit as a float, but many more once widened to double.
template <class F>
std::string Shortest(F x) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr);
}

// Two separate demands: the text must read back to the same bits, and it must use no more digits
// than the standard library's shortest form. Only digits are compared, as the layouts may differ.
TEST(JsonValueCrossCheck, DoublesRoundTripWithTheFewestDigits) {
  // The seed is fixed, so a failing sample turns up again on the next run.
  std::mt19937_64 rng(20261224);
  std::vector<double> samples = {0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 1e23, 5e-324, 1e-310, 2.2250738585072014e-308,
                                 std::nextafter(1.0, 2.0), 4.35, 0.07, 123.456, 9007199254740993.0};
  // Random bit patterns spread over all exponents, including subnormal numbers, where drawing from
  // a range of values would hardly ever reach. Some are NaN or infinity and are skipped below.
  for (int i = 0; i < 60000; ++i) samples.push_back(std::bit_cast<double>(rng()));
  std::uniform_real_distribution<double> game(-2000, 2000);
  // Rounded to two decimals, these have short texts that a writer could easily spoil with extra
  // digits.
  for (int i = 0; i < 20000; ++i) samples.push_back(std::round(game(rng) * 100) / 100);
  for (double d : samples) {
    if (!std::isfinite(d)) continue;
    const std::string text = JsonValue(d).dump();
    const double back = Read(text).get<double>();
    // Comparing bits also tells -0.0 from 0.0, which == treats as equal.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(d)) << text;
    ASSERT_EQ(Significant(text), Significant(Shortest(d))) << text << " vs " << Shortest(d);
  }
}

TEST(JsonValueCrossCheck, FloatsRoundTripWithTheFewestDigits) {
  std::mt19937 rng(7);
  // 16777217 is 2^24 + 1, which no float can hold, so this literal is already 16777216 when it is
  // stored.
  std::vector<float> samples = {0.1f, 1.1f, 16777217.0f, 3.4028235e38f, 1e-45f, 1.17549435e-38f, 7.038531e-26f};
  for (int i = 0; i < 100000; ++i) samples.push_back(std::bit_cast<float>(std::uint32_t(rng())));
  for (float f : samples) {
    if (!std::isfinite(f)) continue;
    const std::string text = JsonValue(f).dump();
    const float back = Read(text).get<float>();
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << text;
    ASSERT_EQ(Significant(text), Significant(Shortest(f))) << text << " vs " << Shortest(f);
  }
}

// Decimal text read as double and as float must match strtod and strtof, which round once.
TEST(JsonValueCrossCheck, DecimalsReadLikeTheCLibrary) {
  std::mt19937_64 rng(99);
  // "1.00000005960464477550" lies just above 1 + 2^-24, the midpoint between 1 and the next float.
  // Read as a double it lands exactly on that midpoint, and a second rounding to even would give 1
  // instead of the next float up.
  std::vector<std::string> texts = {"7.038531e-26", "1.00000005960464477550", "3.4028235677973366e38",
                                    "1.401298464324817e-45", "7.006492321624085e-46", "0.1", "1e-300",
                                    "2.2250738585072012e-308"};
  for (int i = 0; i < 30000; ++i) {
    std::string t = std::to_string(rng() % 10);
    const int digits = int(rng() % 24);
    if (digits) t += '.';
    for (int d = 0; d < digits; ++d) t += char('0' + rng() % 10);
    // Exponents run from -335 to 314, so some texts overflow a double and others sink to zero.
    t += "e" + std::to_string(int(rng() % 650) - 335);
    texts.push_back(t);
  }
  // Near and at the points halfway between two floats, where reading through a double would
  // round twice.
  for (int i = 0; i < 20000; ++i) {
    // The remainder is at most 0x7F7FFFFE, so f is finite and not negative, and its upper
    // neighbour is at most the largest float.
    const float f = std::bit_cast<float>(std::uint32_t(rng() % 0x7F7FFFFF));
    // The midpoint needs one bit more than a float has, so a double holds it exactly.
    const double mid = (double(f) + double(std::nextafter(f, INFINITY))) / 2;
    char buf[200];
    // Short precisions fall slightly to one side of the midpoint, while 120 places are enough to
    // write it out in full and produce a true tie.
    for (int precision : {7, 8, 9, 16, 20, 120}) {
      auto r = std::to_chars(buf, buf + sizeof buf, mid, std::chars_format::scientific, precision);
      texts.emplace_back(buf, r.ptr);
    }
  }
  for (const std::string& t : texts) {
    const double wantD = std::strtod(t.c_str(), nullptr);
    const float wantF = std::strtof(t.c_str(), nullptr);
    JsonValue v;
    // strtod returns infinity on overflow, and the parser must refuse such text. Underflow stays
    // finite and goes on to the comparison.
    if (!std::isfinite(wantD)) {
      ASSERT_FALSE(JsonValue::Parse(t, v)) << t << " is out of range";
      continue;
    }
    v = Read(t);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(v.get<double>()), std::bit_cast<std::uint64_t>(wantD)) << t;
    // A text such as 1e39 fits a double but not a float; strtof gives infinity there, and
    // get<float>() must as well.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(v.get<float>()), std::bit_cast<std::uint32_t>(wantF)) << t;
  }
}

// Walks both trees together, with path naming the place of a mismatch. Kinds are compared before
// values, so the reads below use a type both sides agree on. A failed ASSERT leaves only the
// current level of the recursion.
void ExpectSame(const JsonValue& a, const nlohmann::ordered_json& b, const std::string& path) {
  ASSERT_EQ(a.is_null(), b.is_null()) << path;
  ASSERT_EQ(a.is_boolean(), b.is_boolean()) << path;
  ASSERT_EQ(a.is_string(), b.is_string()) << path;
  ASSERT_EQ(a.is_array(), b.is_array()) << path;
  ASSERT_EQ(a.is_object(), b.is_object()) << path;
  ASSERT_EQ(a.is_number_integer(), b.is_number_integer()) << path;
  ASSERT_EQ(a.is_number_float(), b.is_number_float()) << path;
  if (b.is_boolean()) {
    EXPECT_EQ(a.get<bool>(), b.get<bool>()) << path;
  } else if (b.is_string()) {
    EXPECT_EQ(a.get_string(), b.get<std::string>()) << path;
  } else if (b.is_number_unsigned()) {
    // Unsigned is tested before integer because nlohmann's is_number_integer() is true for
    // unsigned numbers too, and values above INT64_MAX would not fit the signed read.
    EXPECT_EQ(a.get<std::uint64_t>(), b.get<std::uint64_t>()) << path;
  } else if (b.is_number_integer()) {
    EXPECT_EQ(a.get<std::int64_t>(), b.get<std::int64_t>()) << path;
  } else if (b.is_number_float()) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.get<double>()), std::bit_cast<std::uint64_t>(b.get<double>())) << path;
  }
  if (b.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    for (std::size_t i = 0; i < b.size(); ++i) ExpectSame(a[i], b[i], path + "/" + std::to_string(i));
  }
  if (b.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    // The two iterators advance in step, which relies on the size check above; with fewer members,
    // mine would run past its end.
    auto mine = a.items().begin();
    for (auto it = b.begin(); it != b.end(); ++it, ++mine) {
      ASSERT_EQ(mine->first, it.key()) << path << ": members in another order";
      ExpectSame(mine->second, it.value(), path + "/" + it.key());
    }
  }
}

std::vector<std::pair<std::string, std::string>> Documents() {
  std::vector<std::pair<std::string, std::string>> docs;
  for (const char* dir : {BP_CONTENT_DIR, BP_ASSETS_DIR})
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().extension() == ".json") {
        // Binary mode keeps the file's line endings as they are on every platform.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        docs.emplace_back(entry.path().filename().string(), text.str());
      }
  docs.emplace_back("settings", R"({"BestScore":1200,"MusicOn":1,"SoundVolume":0.75,"keyMap":"{\"score\":3}","NumRotate":2})");
  docs.emplace_back("state", R"({"Score":40,"timeScale":1.0,"notice":null,"IsPlaying":true,"board":[-1,3,-1],
    "slots":[{"id":4,"pos":[-1.7999999523162842,-3.25],"cells":[[0.5,0.5],[-0.5,0.5]]},null,null],"visible":["Board"]})");
  // The integers sit on both sides of the signed and unsigned 64-bit limits, where the kind
  // changes from integer to unsigned to float.
  docs.emplace_back("numbers", R"([0,-0,-0.0,1e308,4.9e-324,9007199254740993,9223372036854775807,9223372036854775808,
    18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809,1E+2,0.1e-2,123456.789e3])");
  docs.emplace_back("strings", R"(["",  "\u00e9\ud83d\ude00", "tab\there", "\u0000\u001f", "\/", "caf\u00C9", "Ω≈ç√"])");
  // Expected members are a, b, c in that order, with a as [2] and b as true.
  docs.emplace_back("repeats", R"({"a":1,"b":{"x":[],"y":{}},"a":[2],"c":"z","b":true})");
  return docs;
}

TEST(JsonValueCrossCheck, DocumentsReadAndWriteLikeNlohmann) {
  const auto docs = Documents();
  // Five documents are built in, so this asks for at least three found on disk.
  ASSERT_GE(docs.size(), 8u) << "content and asset files were not found";
  for (const auto& [name, text] : docs) {
    // The helpers report failures from their own lines; the trace adds which document was being
    // read.
    SCOPED_TRACE(name);
    const JsonValue mine = Read(text);
    const auto theirs = nlohmann::ordered_json::parse(text);
    ExpectSame(mine, theirs, name);
    // Each side reads what the other writes, compact and indented.
    ExpectSame(Read(theirs.dump()), theirs, name + " (their text)");
    ExpectSame(mine, nlohmann::ordered_json::parse(mine.dump()), name + " (our text)");
    ExpectSame(mine, nlohmann::ordered_json::parse(mine.dump(4)), name + " (our indented text)");
  }
}

}  // namespace
