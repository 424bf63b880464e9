// The game the player left is never lost: it stays stored across a restore, every path home
// and back resumes it, scores stop at their bound instead of wrapping, a piece of an unknown
// template costs only that piece, and a save that fails is told once and recovers.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "board/DataStatic.h"
#include "board/SavedGame.h"
#include "ui/NotifyController.h"
#include "ui/PopupController.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

class SavedGameResumeTest : public BoardFixture {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bp-resume-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    BoardFixture::SetUp();
  }
  void TearDown() override {
    BoardFixture::TearDown();
    fs::remove_all(dir_);
  }
  // A launch on this test's profile folder with these stored values.
  void Launch(std::map<std::string, std::variant<int, float, std::string>> values = {}) {
    engine::Harness::Options o;
    o.profileDir = dir_.string();
    for (auto& [k, v] : values) o.settings[k] = v;
    Boot(o);
    H().Seconds(1.0);  // the restore's 0.6 s wait and slide-in
  }
  // What a kill would leave: the settings file on disk, read by another reader.
  nlohmann::json OnDisk() const {
    return nlohmann::json::parse(FileText(dir_ / "settings.json"), nullptr, false);
  }

  int FitCell(int slot) {
    Block* b = Gc()->BlockInSlot(slot);
    for (int i = 0; b && i < 64; ++i)
      if (!Cell(i)->HasItem && b->CheckAbleUse(Cell(i)->GetNode()->Position())) return i;
    return -1;
  }
  void DropFromSlot(int slot) {
    int at = FitCell(slot);
    ASSERT_GE(at, 0) << "nothing fits for slot " << slot;
    const int before = GameController::Score();
    DragTo(slot, at);
    H().Seconds(0.6);
    ASSERT_GT(GameController::Score(), before) << "the drop from slot " << slot << " was not taken";
  }

  // The pause popup's HOME, then Play on the home screen (whose guard ran at launch only).
  void PauseHomeThenPlay() {
    ASSERT_TRUE(H().Click("btPause"));
    H().Seconds(0.5);
    ASSERT_TRUE(H().Click("btMenu"));
    H().Seconds(0.5);
    ASSERT_TRUE(UIController::Instance->HomePage->IsVisible());
    ASSERT_TRUE(H().Click("btPlay"));
    H().Seconds(1.0);
    EnterGame();
    H().Seconds(1.0);
  }

  fs::path dir_;
};

// A kill right after a restore (before the next pause) used to find no game on disk.
TEST_F(SavedGameResumeTest, TheRestoredGameStaysOnDiskUntilANewerSaveReplacesIt) {
  const std::string record =
      R"({"score":40,"dataMap":[0,9],"dataColor":[4,6],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":0,"idColor":2}]})";
  Launch({{"keyMap", record}, {"count_block_save", 7.0f}});
  ASSERT_EQ(GameController::Score(), 40);
  ASSERT_EQ(OccupiedCells(), (std::vector<int>{0, 9}));
  auto disk = OnDisk();
  ASSERT_TRUE(disk.is_object());
  EXPECT_EQ(disk.value("keyMap", std::string("<none>")), record) << "the restored game must survive a kill";
  EXPECT_EQ(disk.value("count_block_save", 0.0), 7.0);

  DropFromSlot(0);
  H().Pause();
  auto saved = SavedGame::Read(OnDisk().value("keyMap", std::string()), {});
  ASSERT_TRUE(saved) << "the pause saved the later game";
  EXPECT_EQ(saved->score, GameController::Score());
  EXPECT_EQ(saved->dataMap.size(), 3u);
}

// Every way home and back resumes the game; only Replay and the game's end start afresh.
TEST_F(SavedGameResumeTest, HomeThenPlayResumesTheGameByEveryPath) {
  Launch();
  StartDealt();
  DropFromSlot(0);
  DropFromSlot(1);
  const int score = GameController::Score();
  const auto cells = OccupiedCells();
  ASSERT_GT(score, 0);

  // The pause popup's HOME, then Play on the home screen.
  PauseHomeThenPlay();
  EXPECT_EQ(GameController::Score(), score) << "pause, HOME, Play";
  EXPECT_EQ(OccupiedCells(), cells);
  EXPECT_NE(Gc()->BlockInSlot(2), nullptr) << "the third piece is back in its slot";

  // The in-game Home button (a reload), then Play.
  ASSERT_TRUE(H().Click("btHomeInGame"));
  PlayFromHome();
  H().Seconds(1.0);
  EXPECT_EQ(GameController::Score(), score) << "in-game Home, Play";
  EXPECT_EQ(OccupiedCells(), cells);

  // A relaunch.
  Quit();
  Launch();
  EXPECT_EQ(GameController::Score(), score) << "relaunch";
  EXPECT_EQ(OccupiedCells(), cells);

  // RESTART with its confirmation starts a fresh board, and that is what HOME then resumes.
  ASSERT_TRUE(H().Click("btPause"));
  H().Seconds(0.5);
  ASSERT_TRUE(H().Click("btReplay"));
  H().Seconds(0.5);
  ASSERT_TRUE(H().Click("btYes")) << "Restart asks first";
  H().Seconds(1.0);
  EXPECT_EQ(GameController::Score(), 0) << "Restart";
  EXPECT_TRUE(OccupiedCells().empty());
  PauseHomeThenPlay();
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_TRUE(OccupiedCells().empty());
}

TEST_F(SavedGameResumeTest, AnUnknownTemplateSkipsOnlyThatPieceAndKeepsTheGame) {
  Launch(
      {{"keyMap",
        std::string(
            R"({"score":55,"dataMap":[3,4],"dataColor":[1,2],"infoBlockSaves":[)"
            R"({"indexSpawn":0,"idPrefab":9999,"idColor":0},{"indexSpawn":2,"idPrefab":1,"idColor":5}]})")}});
  EXPECT_EQ(GameController::Score(), 55);
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{3, 4}));
  EXPECT_EQ(Gc()->BlockInSlot(0), nullptr) << "the unknown piece is skipped";
  ASSERT_NE(Gc()->BlockInSlot(2), nullptr) << "the other piece is kept";
  EXPECT_EQ(Gc()->BlockInSlot(2)->id, 1);
  EXPECT_EQ(engine::Log::CountErrors(), 1);
  EXPECT_TRUE(engine::Log::Contains("template 9999"));
  EXPECT_TRUE(Gc()->IsPlaying);
}

// Scores and counters at the top of their range: no wrap, no refused record, no lost best.
TEST_F(SavedGameResumeTest, ScoresAndCountersStopAtTheirBoundAndTheBestSurvives) {
  Launch({{"keyMap", std::string(R"({"score":2147483647,"dataMap":[],"dataColor":[],"infoBlockSaves":[]})")},
          {"CountHighscore", INT_MAX},
          {"count_gameover", INT_MAX},
          {"countGameOver", INT_MAX}});
  EXPECT_EQ(GameController::Score(), DataStatic::MAX_SCORE)
      << "a score from an earlier build is kept at the bound";

  // One last drop that ends the game: only (1, 0) and the diagonal are free, and the
  // domino left waiting then fits nowhere.
  StartPlain();
  GameController::SetScore(INT_MAX);
  std::set<int> free = {Index(1, 0)};
  for (int i = 0; i < 8; ++i) free.insert(Index(i, i));
  FillAllBut(free);
  Deal(TemplateOf({"#"}), 0);
  Deal(TemplateOf({"##"}), 2);
  DragTo(0, Index(1, 0));
  EXPECT_EQ(GameController::Score(), DataStatic::MAX_SCORE) << "the drop's point stops at the bound";
  H().Seconds(6);
  EXPECT_FALSE(Gc()->IsPlaying) << "the game is over";
  EXPECT_EQ(Settings::GetInt("best_score"), DataStatic::MAX_SCORE);
  EXPECT_EQ(GameController::BestScore(), DataStatic::MAX_SCORE)
      << "the stored best is read back, not taken as damaged";
  for (const char* counter : {"CountHighscore", "count_gameover", "countGameOver"}) {
    const int v = Settings::GetInt(counter);
    EXPECT_GE(v, 0) << counter << " wrapped";
    EXPECT_LE(v, DataStatic::MAX_COUNT) << counter;
  }

  // The next launch shows the same best.
  Quit();
  Launch();
  EXPECT_EQ(GameController::BestScore(), DataStatic::MAX_SCORE);
}

// A full disk or a read-only folder: one error and one notice, and saves resume by themselves.
TEST_F(SavedGameResumeTest, AFailingSaveIsLoggedAndShownOnceAndRecoversByItself) {
  Launch({{"LastDayClaimedGift", std::string("2000-01-01")}});
  StartDealt();
  // Where the save writes its temporary copy stands a folder: every save fails.
  fs::create_directories(dir_ / "settings.json.tmp" / "x");
  engine::Log::Clear();
  std::vector<std::string> notices;
  for (int slot = 0; slot < 3; ++slot) {
    DropFromSlot(slot);
    H().Pause();
    H().Resume();
    H().Frames(2);
    if (NotifyController::Instance && NotifyController::Instance->IsShowing() &&
        NotifyController::Instance->TxtContent)
      notices.push_back(NotifyController::Instance->TxtContent->text);
    H().Seconds(3);  // the notice comes and goes
  }
  EXPECT_EQ(engine::Log::CountErrors(), 1) << "the same failure is logged once";
  ASSERT_EQ(notices.size(), 1u) << "the player is told once";
  EXPECT_EQ(notices[0].rfind("Progress can't be saved: ", 0), 0u) << notices[0];
  EXPECT_NE(notices[0].find("Is a directory"), std::string::npos) << notices[0];

  fs::remove_all(dir_ / "settings.json.tmp");
  H().Pause();
  EXPECT_FALSE(Settings::IsDirty()) << "saving works again by itself";
  auto saved = SavedGame::Read(OnDisk().value("keyMap", std::string()), {});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->score, GameController::Score());
  EXPECT_TRUE(engine::Log::Contains("works again"));
  EXPECT_EQ(engine::Log::CountErrors(), 1);
}
