// The font page holds only the glyphs of tools/font/glyphs.txt: every text the game can show
// (the content's strings and the game code's literals) must be drawable from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Font.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string; the callers notice through the JSON parse
// or the minimum glyph count.
std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Only printable ASCII (32 to 126) is kept, so the line breaks of the list do not become glyphs,
// and repeated characters merge.
std::set<char> GlyphSet() {
  std::set<char> set;
  for (char c : ReadText(fs::path(BP_SOURCE_DIR) / "tools/font/glyphs.txt"))
    if (c >= 32 && c < 127) set.insert(c);
  return set;
}

struct Text {
  std::string where, text;
};

// Walks arrays and objects to any depth. Iterating an object yields its values, so keys are not
// collected.
void StringsOf(const nlohmann::json& v, const std::string& where, std::vector<Text>& out) {
  if (v.is_string()) out.push_back({where, v.get<std::string>()});
  if (v.is_array() || v.is_object())
    for (auto& item : v) StringsOf(item, where, out);
}

// Every string value of content/*.json, and every string literal of the game's code outside
// log lines, includes and comments: more than is shown, never less.
std::vector<Text> GameTexts() {
  std::vector<Text> out;
  for (auto& e : fs::directory_iterator(BP_CONTENT_DIR))
    if (e.path().extension() == ".json") {
      // With exceptions off, bad JSON comes back as a discarded value: the check reports the file,
      // StringsOf adds nothing for it, and the scan goes on.
      auto doc = nlohmann::json::parse(ReadText(e.path()), nullptr, false);
      EXPECT_FALSE(doc.is_discarded()) << e.path();
      StringsOf(doc, e.path().filename().string(), out);
    }
  // A backslash is matched together with the character after it, so an escaped quote does not end
  // the literal. Group 1 is the text between the quotes, still escaped.
  const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  for (const char* dir : {"src/board", "src/ui", "src/services"}) {
    const fs::path root = fs::path(BP_SOURCE_DIR) / dir;
    if (!fs::exists(root)) continue;
    for (auto& e : fs::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      std::ifstream f(e.path());
      std::string line;
      for (int n = 1; std::getline(f, line); ++n) {
        auto first = line.find_first_not_of(" \t");
        // The npos test must come first, since compare throws when its position is past the end of
        // the line.
        if (first == std::string::npos || line.compare(first, 2, "//") == 0 || line.compare(first, 1, "#") == 0 ||
            line.find("Log::") != std::string::npos)
          continue;
        for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
          std::string raw = (*m)[1], text;
          // Undoes the escapes: the backslash goes and the next character stays, except n and t,
          // which go too. The source text Go\nNow becomes GoNow, and \" becomes a plain quote.
          for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
              ++i;
              if (raw[i] == 'n' || raw[i] == 't') continue;  // line breaks are not glyphs
            }
            text += raw[i];
          }
          out.push_back({e.path().filename().string() + ":" + std::to_string(n), text});
        }
      }
    }
  }
  return out;
}

}  // namespace

TEST(FontCoverage, EveryTextOfTheGameIsInTheGlyphSet) {
  const std::set<char> glyphs = GlyphSet();
  ASSERT_GT(glyphs.size(), 60u);
  const std::vector<Text> texts = GameTexts();
  // Without a minimum, a scan that found no texts would pass the loop below without checking
  // anything.
  ASSERT_GT(texts.size(), 50u);  // the scan found the game
  for (const Text& t : texts)
    for (char c : t.text)
      EXPECT_TRUE(glyphs.count(c)) << "'" << c << "' in \"" << t.text << "\" (" << t.where
                                   << ") is not in tools/font/glyphs.txt: add it there";
}

TEST(FontCoverage, TheBakedFontHoldsExactlyTheGlyphSet) {
  ASSERT_TRUE(engine::Font::Default() || engine::Font::Load(BP_ASSETS_DIR));
  const engine::Font& font = *engine::Font::Default();
  const std::set<char> glyphs = GlyphSet();
  const engine::Glyph* fallback = font.Find('?');
  ASSERT_NE(fallback, nullptr);
  for (char c = 32; c < 127; ++c) {
    bool own = c == '?' || font.Find(c) != fallback;
    EXPECT_EQ(own, glyphs.count(c) > 0) << "'" << c << "'";
  }
}
