// A bad piece-template file: the game refuses to start with a clear error naming the file and
// the fault, and nothing crashes or deals from a broken list.
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One test case: a way to damage the copied pieces.json and a word its error must contain. The
// name also ends up in the test's name and its temp directory, so each must be unique and use only
// characters valid in both.
struct BadPieces {
  const char* name;
  std::function<void(const fs::path& file)> spoil;
  const char* hint;  // a word the error must contain
};

// The inner braces close the input stream before the same path is reopened, and truncated, for
// writing.
void Rewrite(const fs::path& file, const std::function<void(json&)>& edit) {
  json doc;
  {
    std::ifstream in(file);
    in >> doc;
  }
  edit(doc);
  // The unnamed stream dies at the end of this statement, so the file is flushed and closed before
  // the game boots.
  std::ofstream(file) << doc.dump(1);
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadPieces& c, std::ostream* os) { *os << c.name; }

}  // namespace

class BadContentTest : public BoardFixture, public ::testing::WithParamInterface<BadPieces> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bp_content_" + std::to_string(::getpid()) + "_" + GetParam().name);
    // A leftover directory must go first: without an overwrite option, copying onto existing files
    // is an error.
    fs::remove_all(dir_);
    fs::copy(BP_CONTENT_DIR, dir_, fs::copy_options::recursive);
    GetParam().spoil(dir_ / "pieces.json");
    engine::Harness::Options options;
    options.contentDir = dir_.string();
    // Runs last, since the launch gets the spoiled directory through its options. Boot also clears
    // the log, so later counts cover this launch alone. Its wait for a running game gives up after
    // 390 frames, and a non-empty contentError skips the assertion that one started.
    Boot(options);
  }
  void TearDown() override {
    // Ends the harness before its content directory is deleted.
    BoardFixture::TearDown();
    fs::remove_all(dir_);
  }
  static int ErrorsNaming(const std::string& fragment) {
    int n = 0;
    for (auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  fs::path dir_;
};

TEST_P(BadContentTest, TheGameRefusesToStartWithOneClearError) {
  GameController::isTutorial = false;
  GameController::SetNumberTutorial(1);
  Gc()->isFisrt = false;
  Gc()->StartGame(false);
  H().Seconds(1);
  EXPECT_FALSE(Gc()->IsPlaying);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(Gc()->BlockInSlot(s), nullptr) << "slot " << s;

  // Baseline for the end of the test: two more starts must leave this count unchanged.
  const int errors = ErrorsNaming("pieces.json");
  EXPECT_GE(errors, 1) << "no error names the file";
  // File name and hint must appear in the same error line, not spread over two.
  bool clear = false;
  for (auto& line : engine::Log::Lines())
    if (line.level == engine::LogLevel::Error && line.text.find("pieces.json") != std::string::npos &&
        line.text.find(GetParam().hint) != std::string::npos)
      clear = true;
  EXPECT_TRUE(clear) << "no error says what is wrong (" << GetParam().hint << ")";

  // Asking again neither crashes nor repeats the error.
  Gc()->StartGame(false);
  Gc()->StartGame(true);
  H().Seconds(1);
  EXPECT_EQ(ErrorsNaming("pieces.json"), errors);
  EXPECT_FALSE(Gc()->IsPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, BadContentTest,
    ::testing::Values(
        BadPieces{"Missing", [](const fs::path& f) { fs::remove(f); }, "missing"},
        BadPieces{"Malformed",
                  [](const fs::path& f) { std::ofstream(f) << "{\"templates\": [ {\"id\": 0, "; }, "JSON"},
        BadPieces{"IdsNotPositions",
                  [](const fs::path& f) {
                    // The set of ids stays the same; entries 1 and 2 merely carry each other's, so
                    // a check for duplicates alone would pass.
                    Rewrite(f, [](json& d) { std::swap(d["templates"][1]["id"], d["templates"][2]["id"]); });
                  },
                  "id"},
        BadPieces{"EmptyEasyList",
                  [](const fs::path& f) { Rewrite(f, [](json& d) { d["easy"] = json::array(); }); }, "empty"},
        BadPieces{"NoTemplates",
                  [](const fs::path& f) { Rewrite(f, [](json& d) { d["templates"] = json::array(); }); },
                  "empty"},
        BadPieces{"TemplateWithoutCells",
                  [](const fs::path& f) {
                    Rewrite(f, [](json& d) { d["templates"][3]["cells"] = json::array(); });
                  },
                  "cells"},
        BadPieces{"CellListedTwice",
                  [](const fs::path& f) {
                    Rewrite(f, [](json& d) {
                      auto& cells = d["templates"][5]["cells"];
                      cells.push_back(cells[0]);
                    });
                  },
                  "twice"},
        BadPieces{"ListNamesAnUnknownId",
                  [](const fs::path& f) { Rewrite(f, [](json& d) { d["hard"].push_back(99); }); }, "99"}),
    [](const ::testing::TestParamInfo<BadPieces>& info) { return std::string(info.param.name); });
