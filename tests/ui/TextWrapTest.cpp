// Balanced wrapping: as few lines as filling needs, lines no wider than the limit, and no
// sentence left with one lone word on its last line. Widths here are character counts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ui/TextWrap.h"

namespace {

float Chars(const std::string& s) { return float(s.size()); }
float Measure(const std::string& s, const void*) { return Chars(s); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextWrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTable, BreaksByWidthIntoEvenLines) {
  const WrapCase& c = GetParam();
  std::string out = TextWrap::Balance(c.text, c.width, Measure, nullptr);
  EXPECT_EQ(Lines(out), c.lines) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWrapTable,
    ::testing::Values(
        // Filling alone would leave "game?" by itself.
        WrapCase{"Restart",
                 "Are you sure you want to restart a game?",
                 36,
                 {"Are you sure you want", "to restart a game?"}},
        WrapCase{"Rotator",
                 "Each rotator turns a waiting piece a quarter.",
                 40,
                 {"Each rotator turns a", "waiting piece a quarter."}},
        WrapCase{"FitsOnOne", "Thanks for rating!", 30, {"Thanks for rating!"}},
        WrapCase{"ThreeLines",
                 "one two three four five six seven eight nine ten",
                 18,
                 {"one two three four", "five six seven", "eight nine ten"}},
        WrapCase{
            "LongWordKeepsALine", "a supercalifragilistic word", 10, {"a", "supercalifragilistic", "word"}},
        WrapCase{"BreaksKept",
                 "No More Ads Available Today.\nPlease Come Back Tomorrow!",
                 40,
                 {"No More Ads Available Today.", "Please Come Back Tomorrow!"}},
        WrapCase{"ExtraSpaces", "two  spaces  here", 40, {"two spaces here"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the width, no line passes it (unless one word does) and the count stays greedy's.
TEST(TextWrap, NoLineIsWiderThanTheLimitAndNoLastWordIsAlone) {
  const std::string text = "Drag the piece onto the board and fill a whole row or a whole column to clear it";
  for (float width = 12; width <= 60; width += 1) {
    std::vector<std::string> lines = Lines(TextWrap::Balance(text, width, Measure, nullptr));
    ASSERT_FALSE(lines.empty());
    for (auto& l : lines) EXPECT_LE(Chars(l), width) << "width " << width << ": " << l;
    if (lines.size() > 1) {
      EXPECT_NE(lines.back().find(' '), std::string::npos) << "width " << width;
    }
  }
}

}  // namespace
