// The whole progress moved by file: the statistics' Export and Import buttons round-trip it,
// Import shows what it replaces and asks again before it lowers the best score or the
// rotators, and a damaged or foreign text is refused with its reason and changes nothing.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Automation.h"
#include "ScreensFixture.h"
#include "board/ProgressFile.h"
#include "board/ReplayStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

using engine::Settings;

// Moves progress files through the real popups and through automation requests, then judges the
// outcome by the settings in memory, the bytes of the settings file on disk, or both. A refused or
// failed import could leave one of them changed and not the other, so those tests compare both.
// Tests that take a snapshot call Settings::Save first, so that memory and disk start out
// agreeing.
class ProgressTransferTest : public ScreensFixture {
 protected:
  // Cuts the storage path at its last slash, so a/b/settings.json gives a/b.
  std::string Folder() const {
    const std::string p = engine::Engine::GetPlatform().GetStorage().FilePath();
    return p.substr(0, p.find_last_of('/'));
  }
  // Returns the raw text rather than parsed values, so an equality check catches a change to any
  // key. A file that can't be opened reads as an empty string.
  std::string Stored() const {
    std::ifstream in(engine::Engine::GetPlatform().GetStorage().FilePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Import() {
    Press("btImportProgress");
    H().Seconds(0.3);
  }
};

TEST_F(ProgressTransferTest, ExportThenImportAsksAgainBeforeLowering) {
  Settings::SetInt("best_score", 900);
  Settings::SetInt("stat_games", 41);
  GameController::SetNumRotate(7);
  // The drop and the exit through Menu store a game under keyMap, so the export below has a saved
  // game to carry.
  OpenStatsAfterADrop();
  const std::string keyMap = Settings::GetString("keyMap", "");
  ASSERT_FALSE(keyMap.empty());
  Press("btExportProgress");
  std::ifstream in(Folder() + "/exports/" + ProgressFile::kFileName);
  std::string text;
  std::getline(in, text);
  ASSERT_TRUE(ProgressFile::Read(text, nullptr)) << text;

  // Later the player does better; the old file would lower the best and the rotators.
  Settings::SetInt("best_score", 2000);
  GameController::SetNumRotate(9);
  Settings::SetInt("stat_games", 3);
  Settings::DeleteKey("keyMap");
  Settings::Save();
  const std::string before = Stored();
  Import();
  EXPECT_EQ(Text("txTitle"), "IMPORT");
  const std::string shown = Text("txContent");
  for (const char* row : {"Best 2000 to 900", "rotators 9 to 7", "Games 3 to 41", "Saved game: no to yes"})
    EXPECT_NE(shown.find(row), std::string::npos) << row << " in " << shown;
  // Best 2000 to 900 and rotators 9 to 7 both lower a value, so this Yes leads to the second
  // question instead of importing.
  Press("btYes");
  H().Frames(2);
  EXPECT_EQ(Text("txTitle"), "SURE?");
  Press("btNo");
  H().Seconds(0.5);
  EXPECT_EQ(GameController::BestScore(), 2000);
  EXPECT_EQ(Stored(), before) << "a No at the second question changes nothing";

  Import();
  Press("btYes");
  H().Frames(2);
  Press("btYes");
  H().Seconds(1);
  EXPECT_EQ(GameController::BestScore(), 900);
  EXPECT_EQ(GameController::NumRotate(), 7);
  EXPECT_EQ(Settings::GetInt("stat_games"), 41);
  EXPECT_EQ(Settings::GetString("keyMap"), keyMap) << "the imported saved game, not the one on screen";
  EXPECT_NE(Stored().find("\"best_score\":900"), std::string::npos) << "written in the same save";
}

TEST_F(ProgressTransferTest, DamagedOrForeignTextIsRefusedWithItsReasonAndChangesNothing) {
  Settings::SetInt("best_score", 900);
  Settings::SetInt("IsSoundOn", 0);
  const std::string good = ProgressFile::Write();
  // Builds a well-formed file that carries one wrong value: stores the value, writes the text,
  // then puts the settings back. The text comes from ProgressFile::Write itself, so the refusal
  // has to come from the rule on the value and not from a damaged file.
  auto with = [](const char* key, engine::Settings::Value v) {
    const auto kept = Settings::All();
    std::visit(
        [key](auto&& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, int>)
            Settings::SetInt(key, x);
          else if constexpr (std::is_same_v<T, std::string>)
            Settings::SetString(key, x);
        },
        v);
    std::string text = ProgressFile::Write();
    // Emptied first so that a key which did not exist before the call does not survive the
    // restore.
    Settings::DeleteAll();
    for (const auto& [k, value] : kept)
      if (auto* i = std::get_if<int>(&value))
        Settings::SetInt(k, *i);
      else if (auto* s = std::get_if<std::string>(&value))
        Settings::SetString(k, *s);
      else
        Settings::SetFloat(k, std::get<float>(value));
    return text;
  };
  std::string edited = good;
  // The search text is 16 characters and so is its replacement, which keeps the length: the fault
  // must be reported as tampering and not as truncation.
  edited.replace(edited.find("\"best_score\":900"), 16, "\"best_score\":990");
  std::string newer = good;
  // Position 5 is the digit after the dot in a heading such as BPP1.1, which turns into BPP1.7.
  newer.replace(5, 1, "7");
  const struct {
    const char* name;
    std::string text;
    const char* fault;
  } cases[] = {
      {"empty", "", "truncated"},
      {"not ours", "{\"best_score\":5}", "malformed"},
      {"cut short", good.substr(0, good.size() * 2 / 3), "truncated"},
      {"no check", "BPP1.1", "truncated"},
      {"edited", edited, "tampered"},
      {"newer", newer, "from a newer version"},
      {"oversized", std::string(ProgressFile::kMaxText + 1, 'A'), "oversized"},
      {"negative best", with("best_score", -5), "\"best_score\" is not a count"},
      {"rotators as text", with("num_rotate", std::string("many")), "\"num_rotate\" is not a count"},
  };
  StartDealt();
  Settings::Save();
  AutomationSession session(H());
  // Taken once, after the save, so a change left behind by one row would also fail the rows after
  // it.
  const std::string memory = Settings::ToJson(), disk = Stored();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json a = session.Handle({{"op", "progress"}, {"import", c.text}});
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a.value("error", "").find(c.fault), std::string::npos) << a.dump();
    H().Frames(2);
    EXPECT_FALSE(Shown("popupConfirm"));
    EXPECT_EQ(Settings::ToJson(), memory);
    EXPECT_EQ(Stored(), disk);
  }
  EXPECT_EQ(session.Handle({{"op", "progress"}, {"import", good}})["ok"], true) << "the good copy is offered";
  H().Frames(2);
  EXPECT_TRUE(Shown("popupConfirm"));
}

// The one save fails (a folder stands where it writes its temporary copy): the old progress
// stays, in memory and on disk, and the player is told.
TEST_F(ProgressTransferTest, AnImportWhoseSaveFailsLeavesTheOldProgress) {
  Settings::SetInt("best_score", 500);
  const std::string text = ProgressFile::Write();
  // Below the 500 in the text, so the import raises the best score and one Yes is enough to reach
  // the save.
  Settings::SetInt("best_score", 100);
  StartDealt();
  Settings::Save();
  const std::string memory = Settings::ToJson(), disk = Stored();
  AutomationSession session(H());
  ASSERT_EQ(session.Handle({{"op", "progress"}, {"import", text}})["ok"], true);
  H().Frames(2);
  const std::string tmp = engine::Engine::GetPlatform().GetStorage().FilePath() + ".tmp/x";
  // Made only now, after the setup's own save. The inner x keeps the .tmp folder from being empty,
  // so a plain remove cannot clear it out of the way.
  std::filesystem::create_directories(tmp);
  Press("btYes");
  H().Frames(2);
  EXPECT_EQ(Settings::ToJson(), memory);
  EXPECT_EQ(Stored(), disk);
  EXPECT_EQ(GameController::BestScore(), 100);
  // "Import failed: it could not be saved…", then the store's own "Progress can't be saved…".
  EXPECT_NE(session.Handle({{"op", "state"}}).value("notice", "").find("be saved"), std::string::npos);
  // The parent of x is the .tmp folder itself, so the whole obstacle goes and not just its inner
  // folder.
  std::filesystem::remove_all(std::filesystem::path(tmp).parent_path());
}

// A file exported by the first build of this format still imports whole, and the game it
// carries still plays out to its score.
TEST_F(ProgressTransferTest, AFileOfTheFirstFormatStillImports) {
  OpenStatsAfterADrop();
  // Set after the drop, which may have scored, so the rows below start from 0. Nothing is lowered,
  // and a single Yes imports.
  Settings::SetInt("best_score", 0);
  GameController::SetNumRotate(0);
  std::filesystem::create_directories(Folder() + "/exports");
  std::filesystem::copy_file(std::string(BP_SOURCE_DIR) + "/tests/board/fixtures/progress-first-format.txt",
                             Folder() + "/exports/" + ProgressFile::kFileName,
                             std::filesystem::copy_options::overwrite_existing);
  Import();
  const std::string shown = Text("txContent");
  for (const char* row : {"Best 0 to 79", "rotators 0 to 3", "replays 0 to 1"})
    EXPECT_NE(shown.find(row), std::string::npos) << row << " in " << shown;
  Press("btYes");
  H().Seconds(1);
  EXPECT_EQ(GameController::BestScore(), 79);
  EXPECT_EQ(GameController::NumRotate(), 3);
  ASSERT_EQ(ReplayStore::Last().size(), 1u);
  ASSERT_TRUE(GameController::Instance);
  ReplaySimulator::Verdict v =
      ReplaySimulator::Verify(ReplayStore::Last()[0], GameController::Instance->dealer);
  EXPECT_TRUE(v.ok) << v.error;
  EXPECT_EQ(v.score, 79);
}
