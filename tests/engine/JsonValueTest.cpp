// JsonValue: numbers, strings, structure limits and the access rules the game's readers lean on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/JsonValue.h"

namespace engine {
// GoogleTest finds this through argument-dependent lookup, so it has to be in the namespace of
// JsonValue. Failed comparisons then print JSON text.
void PrintTo(const JsonValue& v, std::ostream* os) { *os << v.dump(); }
}  // namespace engine

using engine::JsonError;
using engine::JsonLimits;
using engine::JsonValue;

namespace {

// For texts that have to be accepted. A rejection is recorded with the parser's message and the
// test goes on with whatever Parse left in v.
JsonValue MustParse(const std::string& text) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(JsonValue::Parse(text, v, &error)) << text << ": " << error;
  return v;
}

// For texts that have to be refused. Returns the message so the caller can look for a part of it,
// or ignore it when only the refusal matters.
std::string ParseError(const std::string& text, const JsonLimits& limits = {}) {
  // Starting from 1 makes the null check meaningful: a parser that left its output untouched on
  // failure would be caught.
  JsonValue v = 1;
  std::string error;
  EXPECT_FALSE(JsonValue::Parse(text, v, &error, limits)) << text;
  EXPECT_TRUE(v.is_null()) << "a failed parse leaves null";
  return error;
}

// Lets comparisons tell -0.0 from 0.0 and notice an error in the last bit.
std::uint64_t Bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// A whole number becomes Integer if it fits a signed 64-bit value, Unsigned if it fits only the
// unsigned one, and a float beyond both.
TEST(JsonValueNumbers, IntegersStayExactAndPickTheirKind) {
  using T = JsonValue::Type;
  // Each row uses just one of the two numbers: i for Integer and u for Unsigned. The other is a
  // filler 0.
  struct Case {
    const char* text;
    T type;
    long long i;
    unsigned long long u;
  } cases[] = {
      {"0", T::Integer, 0, 0},
      {"-0", T::Integer, 0, 0},
      {"9007199254740993", T::Integer, 9007199254740993LL, 0},  // 2^53 + 1: no double can hold it
      {"9223372036854775807", T::Integer, INT64_MAX, 0},
      {"-9223372036854775808", T::Integer, INT64_MIN, 0},
      {"9223372036854775808", T::Unsigned, 0, 9223372036854775808ULL},  // 2^63
      {"18446744073709551615", T::Unsigned, 0, UINT64_MAX},
  };
  for (const Case& c : cases) {
    JsonValue v = MustParse(c.text);
    EXPECT_EQ(v.type(), c.type) << c.text;
    EXPECT_TRUE(v.is_number_integer()) << c.text;
    if (c.type == T::Integer) EXPECT_EQ(v.get<long long>(), c.i) << c.text;
    else EXPECT_EQ(v.get<unsigned long long>(), c.u) << c.text;
    // Every row is written back as it was read except "-0", because an integer zero has no sign.
    EXPECT_EQ(v.dump(), c.text[0] == '-' && c.i == 0 ? "0" : c.text);
  }
  // Past 64 bits a number is a float.
  EXPECT_TRUE(MustParse("18446744073709551616").is_number_float());
  // 18446744073709551616 is 2^64, a power of two, so the double holds it exactly even though no
  // 64-bit integer does.
  EXPECT_EQ(MustParse("18446744073709551616").get<double>(), 18446744073709551616.0);
  EXPECT_TRUE(MustParse("-9223372036854775809").is_number_float());
  // A point or an exponent makes the number a float even when its value is whole.
  EXPECT_TRUE(MustParse("1.0").is_number_float());
  EXPECT_TRUE(MustParse("1e2").is_number_float());
}

// The parser has to round once from the full decimal text. In the last row a single digit 31
// places after the point breaks the tie at 9007199254740993 and moves the result up to ...994.
TEST(JsonValueNumbers, FloatsReadCorrectlyRoundedAtTheEdges) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"-0.0", -0.0},
      {"1e308", 1e308},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062327e-324", 0.0},  // just under half the smallest step
      {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"1e-400", 0.0},
      {"0.1", 0.1},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"9007199254740993.0", 9007199254740992.0},  // a tie goes to the even neighbour
      {"9007199254740993.0000000000000000000000000000001", 9007199254740994.0},
  };
  for (const Case& c : cases) {
    JsonValue v = MustParse(c.text);
    ASSERT_TRUE(v.is_number_float()) << c.text;
    EXPECT_EQ(Bits(v.get<double>()), Bits(c.want)) << c.text << " read as " << v.get<double>();
  }
  // The 1 stands in the 66th decimal place, so it is 1e-66 and the exponent brings it back to
  // exactly 1. Neither the long run of zeros nor the large exponent may be judged on its own.
  EXPECT_EQ(MustParse("0." + std::string(65, '0') + "1e66").get<double>(), 1.0);
  // Unlike the integer "-0", a float zero keeps its sign through reading and writing.
  EXPECT_EQ(MustParse("-0.0").dump(), "-0.0");
  // Overflow is an error, whereas underflow, such as 1e-400 above, quietly reads as zero.
  EXPECT_NE(ParseError("1e309").find("out of range"), std::string::npos);
  EXPECT_NE(ParseError("-1.8e308").find("out of range"), std::string::npos);
}

// Plain notation reaches up to 1e20 and down to 0.0000015; 1e21 and 1e-7 switch to an exponent.
// Whole floats in plain notation end in ".0", since otherwise they would read back as integers.
// NaN and infinity have no JSON form and become null.
TEST(JsonValueNumbers, WritesShortestTextThatKeepsAFloatAFloat) {
  // The value is stored as a JsonValue so that each literal keeps its own type, float or double,
  // on which the number of digits depends.
  struct Case {
    JsonValue value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {0.1f, "0.1"},  // a float is written with the digits a float needs
      {double(0.1f), "0.10000000149011612"},
      {1.0, "1.0"},
      {-2.5f, "-2.5"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000.0"},
      {1e-7, "1e-7"},
      {1.5e-6, "0.0000015"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {3.4028235e38f, "3.4028235e+38"},
      {9007199254740992.0, "9007199254740992.0"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.dump(), c.text);
}

// All of these are refused, although many lenient readers, strtod among them, accept forms such as
// "01", ".5" or "+1".
TEST(JsonValueNumbers, MalformedNumbersAreRejected) {
  for (const char* text : {"01", "-", "1.", ".5", "+1", "1e", "1e+", "0x10", "NaN", "Infinity", "-Infinity", "1.5.2",
                           "--1", "- 1"})
    ParseError(text);
}

// Out-of-range values stop at the nearest limit of the target type. 4294967297 is 2^32 + 1, which
// would turn into 1 if only the low 32 bits were kept. Fractions are cut toward zero, and NaN
// becomes 0.
TEST(JsonValueNumbers, ConversionsSaturateInsteadOfWrapping) {
  EXPECT_EQ(JsonValue(4294967297LL).get<int>(), INT32_MAX);
  EXPECT_EQ(JsonValue(-4294967297LL).get<int>(), INT32_MIN);
  EXPECT_EQ(JsonValue(1e300).get<int>(), INT32_MAX);
  EXPECT_EQ(JsonValue(-1e300).get<long long>(), INT64_MIN);
  EXPECT_EQ(JsonValue(std::nan("")).get<int>(), 0);
  EXPECT_EQ(JsonValue(-5).get<unsigned>(), 0u);
  EXPECT_EQ(JsonValue(UINT64_MAX).get<long long>(), INT64_MAX);
  EXPECT_EQ(JsonValue(2.9).get<int>(), 2);
  EXPECT_EQ(JsonValue(7).get<float>(), 7.0f);
  EXPECT_EQ(JsonValue(true).get<int>(), 1);
  // The answer depends on the value, not on how it was built: 5 comes from a signed int and still
  // counts as unsigned.
  EXPECT_TRUE(JsonValue(5).is_number_unsigned());
  EXPECT_FALSE(JsonValue(-5).is_number_unsigned());
}

TEST(JsonValueStrings, EscapesAndSurrogatesDecode) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\ud83d")", "\xEF\xBF\xBD"},                // a lone high surrogate
      {R"("\ude00x")", "\xEF\xBF\xBDx"},              // a lone low one
      {R"("\ud83d\u0041")", "\xEF\xBF\xBD" "A"},      // high, then no low
      {"\"\xC3\xA9\xF0\x9F\x98\x80\"", "\xC3\xA9\xF0\x9F\x98\x80"},
      {"\"a\xFFz\"", "a\xEF\xBF\xBDz"},               // ill-formed bytes are replaced
      {"\"\xC0\xAF\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},   // an overlong '/'
      {"\"\xE2\x82\"", "\xEF\xBF\xBD"},               // a cut-off sequence counts once
      {"\"\xED\xA0\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate
      {"\"\xF4\x90\x80\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(MustParse(c.text).get_string(), c.want) << c.text;

  JsonValue nul = MustParse(R"("a\u0000b")");
  // The length is given because a constructor taking only the pointer would stop at the zero byte.
  EXPECT_EQ(nul.get_string(), std::string("a\0b", 3));
  EXPECT_EQ(nul.dump(), R"("a\u0000b")");
  // Broken escapes, a string without an end and a raw line break are errors, in contrast to bad
  // UTF-8, which is only replaced.
  for (const char* bad : {R"("\x")", R"("\u12")", R"("\u12G4")", "\"abc", "\"a\nb\"", "\"\\"}) ParseError(bad);
}

// Strings set from code never pass the parser, so the writer does its own replacing to keep the
// output valid UTF-8.
TEST(JsonValueStrings, WriterEscapesControlsAndReplacesBadBytes) {
  // 0x01 must be escaped because JSON forbids raw control characters below 0x20, while 0x7F may
  // stand as it is.
  EXPECT_EQ(JsonValue("q\"b\\\n\x01\x7F").dump(), R"("q\"b\\\n\u0001)" "\x7F\"");
  EXPECT_EQ(JsonValue("caf\xC3\xA9").dump(), "\"caf\xC3\xA9\"");
  EXPECT_EQ(JsonValue("a\xFF\xFE").dump(), "\"a\xEF\xBF\xBD\xEF\xBF\xBD\"");
  JsonValue keyed;
  // Member names go through the same replacement as values. The [] on a null value turns it into
  // an object first.
  keyed["k\xFF"] = 1;
  EXPECT_EQ(keyed.dump(), "{\"k\xEF\xBF\xBD\":1}");
}

// Lines and columns count from 1. In "{} x" the x is the fourth character, hence column 4, and in
// "[\n  tru]" the place given is the start of the bad word, not the character where it goes wrong.
TEST(JsonValueStructure, BadDocumentsFailWithAPlace) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "empty text"},
      {"  \n ", "only whitespace"},
      {"{} x", "line 1, column 4: unexpected text after the value"},
      {"[1,]", "column 4"},
      {"{\"a\":1,}", "expected a key"},
      {"[1 2]", "expected ',' or ']'"},
      {"{\"a\" 1}", "expected ':'"},
      {"[\n  tru]", "line 2, column 3"},
      {"[", "unexpected end"},
      {"{\"a\":", "unexpected end"},
      {"// note\n{}", "unexpected character"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.text);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  EXPECT_TRUE(MustParse("\xEF\xBB\xBF{\"a\":1}").contains("a"));  // a leading BOM is skipped
  EXPECT_EQ(MustParse(" \t\r\n[ true , false , null ] \n").dump(), "[true,false,null]");
}

// The default limit admits exactly 64 levels. The parser has to notice excess depth on the way
// down, so that 100000 brackets give an ordinary error instead of exhausting the stack.
TEST(JsonValueStructure, DepthAndSizeLimitsHold) {
  auto nested = [](int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); };
  MustParse(nested(64));
  EXPECT_NE(ParseError(nested(65)).find("nested too deeply"), std::string::npos);
  EXPECT_NE(ParseError(nested(100000)).find("nested too deeply"), std::string::npos);
  // Two objects and an array make three levels, one more than this limit of 2.
  ParseError(R"({"a":{"b":[1]}})", JsonLimits{2, 1024});
  // Leading blanks count toward the size: 2001 bytes exceed 1024 although the value itself is a
  // single digit.
  EXPECT_NE(ParseError(std::string(2000, ' ') + "1", JsonLimits{64, 1024}).find("over the limit of 1024"),
            std::string::npos);
}

TEST(JsonValueStructure, KeysKeepInsertionOrderAndRepeatsKeepTheLastValue) {
  EXPECT_EQ(MustParse(R"({"z":1,"a":2,"m":{"y":1,"b":2}})").dump(), R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
  EXPECT_EQ(MustParse(R"({"a":1,"b":2,"a":3})").dump(), R"({"a":3,"b":2})");
  // Large objects resolve repeats in one pass at the end; the rule is the same.
  std::string text = "{", want = "{";
  // Every fifth key is expected to hold 100 + i at its original place, because the second loop
  // repeats those eight keys at the end of the text.
  for (int i = 0; i < 40; ++i) {
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    want += "\"k" + std::to_string(i) + "\":" + std::to_string(i % 5 == 0 ? 100 + i : i) + (i < 39 ? "," : "}");
  }
  for (int i = 0; i < 40; i += 5) text += "\"k" + std::to_string(i) + "\":" + std::to_string(100 + i) + ",";
  // Overwrites the trailing comma with the closing brace.
  text.back() = '}';
  EXPECT_EQ(MustParse(text).dump(), want);
  // A key three times among many: its first place, its last value, whatever the sort meets first.
  text = "{";
  // Counting down from 50, the key k10 is written first and receives 50, 30 and then 10. Likewise
  // k5 ends at 5, and k0 gets 40 and then 20.
  for (int i = 50; i > 0; --i) text += "\"k" + std::to_string(i % 20) + "\":" + std::to_string(i) + ",";
  text.back() = '}';
  // Being const, it is only read by the [] below; on a non-const value [] can create members.
  const JsonValue many = MustParse(text);
  ASSERT_EQ(many.size(), 20u);
  EXPECT_EQ(many.items().begin()->first, "k10");
  EXPECT_EQ(many["k10"].get<int>(), 10);
  EXPECT_EQ(many["k5"].get<int>(), 5);
  EXPECT_EQ(many["k0"].get<int>(), 20);

  // The saved game's members are written in the order they are set.
  JsonValue saved = JsonValue::object();
  saved["score"] = 128;
  saved["dataMap"] = std::vector<int>{56, 57, 63};
  saved["dataColor"] = std::vector<int>{3, 3, 5};
  // Each inner list consists of pairs that begin with a string, so it becomes an object, while
  // array() keeps the outer level an array.
  saved["infoBlockSaves"] = JsonValue::array({{{"indexSpawn", 0}, {"idPrefab", 4}, {"idColor", 1}},
                                              {{"indexSpawn", 2}, {"idPrefab", 12}, {"idColor", 6}}});
  EXPECT_EQ(saved.dump(),
            R"({"score":128,"dataMap":[56,57,63],"dataColor":[3,3,5],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":4,"idColor":1},{"indexSpawn":2,"idPrefab":12,"idColor":6}]})");
}

// Empty containers stay on one line as {} and [], and the added white space must not change the
// value that is read back.
TEST(JsonValueStructure, IndentedTextReadsBack) {
  JsonValue v = MustParse(R"({"a":[1,{"b":null}],"c":{},"d":[]})");
  const std::string pretty = v.dump(2);
  EXPECT_EQ(pretty, "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ],\n  \"c\": {},\n  \"d\": []\n}");
  EXPECT_EQ(MustParse(pretty), v);
}

TEST(JsonValueAccess, BuildingFromLiteralsAndWritingByKeyAndIndex) {
  // A braced list becomes an object only when every element is itself a pair starting with a
  // string. Here the elements are a string and a number.
  JsonValue pair = {"id", 5};  // a lone pair is an array
  EXPECT_TRUE(pair.is_array());
  JsonValue obj = {{"id", 5}, {"pos", JsonValue::array({1.5f, 2.0f})}};
  EXPECT_EQ(obj.dump(), R"({"id":5,"pos":[1.5,2.0]})");
  EXPECT_EQ(JsonValue::array({nullptr, nullptr}).dump(), "[null,null]");
  // array() overrides that rule: the same list in plain braces would give {"a":1}.
  EXPECT_EQ(JsonValue::array({{"a", 1}}).dump(), R"([["a",1]])");
  // object() in turn insists on pairs and throws when it gets anything else.
  EXPECT_THROW(JsonValue::object({1, 2}), JsonError);
  EXPECT_EQ(JsonValue(std::vector<std::string>{"x", "y"}).dump(), R"(["x","y"])");

  // A null value takes the shape of its first use: a string key makes it an object, an index makes
  // it an array. Writing index 2 of an empty array fills places 0 and 1 with null.
  JsonValue grown;
  grown["a"]["b"] = true;
  grown["list"][2] = "c";
  grown["list"].push_back(false);
  EXPECT_EQ(grown.dump(), R"({"a":{"b":true},"list":[null,null,"c",false]})");
  // erase by key returns the number of members removed, so erasing a missing key gives 0 and is
  // not an error.
  EXPECT_EQ(grown.erase("a"), 1u);
  EXPECT_EQ(grown.erase("a"), 0u);
  // Erasing by index closes the gap, so the later elements move down by one.
  grown["list"].erase(std::size_t(0));
  EXPECT_EQ(grown.dump(), R"({"list":[null,"c",false]})");
  JsonValue number = 3;
  // Only null changes its kind on demand. A value that already holds a number throws, so existing
  // data is not silently replaced.
  EXPECT_THROW(number["k"] = 1, JsonError);
  EXPECT_THROW(number.push_back(1), JsonError);
  // The source lives inside the target, so its content has to be secured before the old content of
  // grown is released.
  grown = grown["list"];  // a value may take over its own child
  EXPECT_EQ(grown.dump(), R"([null,"c",false])");
}

// The reads come in three grades: [] gives null for whatever is absent, value() gives the caller's
// fallback, and at() and get() throw.
TEST(JsonValueAccess, ReadingNeverInventsAndCheckedReadsThrow) {
  const JsonValue doc = MustParse(R"({"n":2.5,"s":"x","b":true,"list":[1,"two"],"obj":{"k":1}})");
  EXPECT_TRUE(doc["missing"].is_null());
  EXPECT_TRUE(doc["list"][7].is_null());
  EXPECT_TRUE(doc["list"][-1].is_null());
  // A string has no members, so a key lookup on it gives null too. Chained lookups therefore need
  // no check at each step.
  EXPECT_TRUE(doc["s"]["k"].is_null());
  EXPECT_FALSE(doc.contains("missing"));
  // contains() looks for member names only, so on a list it is false even if the text looks like a
  // valid index.
  EXPECT_FALSE(doc["list"].contains("1"));
  EXPECT_EQ(doc.size(), 5u);

  EXPECT_EQ(doc.value("n", 0.f), 2.5f);
  // The type of the fallback selects the conversion: the same 2.5 comes back whole for 0.f and cut
  // to 2 for 0.
  EXPECT_EQ(doc.value("n", 0), 2);
  EXPECT_EQ(doc.value("s", 7), 7);  // the wrong kind gives the fallback
  EXPECT_EQ(doc.value("missing", "dflt"), "dflt");
  EXPECT_EQ(doc.value("b", false), true);
  EXPECT_EQ(doc["list"].value("k", 3), 3);
  // A list with one element of the wrong kind is the wrong kind as a whole.
  EXPECT_EQ(doc.value("list", std::vector<int>{9}), std::vector<int>{9});
  EXPECT_EQ(MustParse(R"({"l":[1,2]})").value("l", std::vector<int>{}), (std::vector<int>{1, 2}));

  EXPECT_THROW(doc.at("missing"), JsonError);
  EXPECT_THROW(doc.at("list").at(2), JsonError);
  EXPECT_THROW(doc["s"].get<int>(), JsonError);
  EXPECT_THROW(doc["n"].get<std::string>(), JsonError);
  // Conversion between bool and number goes one way: true reads as the integer 1, but a number
  // does not read as bool.
  EXPECT_THROW(doc["n"].get<bool>(), JsonError);
  EXPECT_THROW(doc["list"].get<std::vector<int>>(), JsonError);
  EXPECT_EQ(MustParse("[\"a\",\"b\"]").get<std::vector<std::string>>(), (std::vector<std::string>{"a", "b"}));
}

// Members come in the order of the text, so the keys read "bac", not sorted.
TEST(JsonValueAccess, IterationWalksArraysObjectsAndScalars) {
  const JsonValue doc = MustParse(R"({"b":1,"a":[2,3],"c":"x"})");
  std::string keys;
  for (auto it = doc.begin(); it != doc.end(); ++it) keys += it.key();
  EXPECT_EQ(keys, "bac");
  std::string seen;
  for (const auto& [key, value] : doc.items()) seen += key + "=" + value.dump() + ";";
  EXPECT_EQ(seen, R"(b=1;a=[2,3];c="x";)");
  int sum = 0;
  for (const JsonValue& v : doc["a"]) sum += v.get<int>();
  EXPECT_EQ(sum, 5);
  // find() gives an iterator to the member's value, here the list of two, and end() when the key
  // is absent.
  EXPECT_EQ(doc.find("a")->size(), 2u);
  EXPECT_TRUE(doc.find("zz") == doc.end());
  int scalars = 0, nulls = 0;
  // A scalar is visited once, as itself, and null not at all, so a loop over a missing member
  // simply does nothing.
  for (const JsonValue& v : doc["b"]) scalars += v.get<int>();
  for (const JsonValue& v : doc["none"]) nulls += v.is_null();
  EXPECT_EQ(scalars, 1);
  EXPECT_EQ(nulls, 0);
  // items() covers object members only; for an array it is an empty range, even though begin() and
  // end() on the array itself visit its elements.
  EXPECT_TRUE(doc["a"].items().begin() == doc["a"].items().end());
}

// Member order does not matter for objects but element order does for arrays, and a number never
// equals its text.
TEST(JsonValueAccess, EqualityComparesNumbersByValueAndObjectsByMembers) {
  EXPECT_EQ(MustParse("1"), MustParse("1.0"));
  EXPECT_EQ(JsonValue(UINT64_MAX), MustParse("18446744073709551615"));
  // Both have the same 64 bits, so equality has to take the sign into account and not just compare
  // the stored patterns.
  EXPECT_NE(JsonValue(-1), JsonValue(UINT64_MAX));
  EXPECT_EQ(MustParse(R"({"a":1,"b":[true]})"), MustParse(R"({"b":[true],"a":1})"));
  EXPECT_NE(MustParse(R"({"a":1})"), MustParse(R"({"a":1,"b":2})"));
  EXPECT_NE(MustParse("[1,2]"), MustParse("[2,1]"));
  EXPECT_NE(JsonValue("1"), JsonValue(1));
}

}  // namespace
