// The stored data's version: a store saved before versions existed (a fixture of that format)
// loads unchanged, its saved game included, and gains the version; a store from a newer build
// is read as it is and never written over by the migration.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BoardFixture.h"
#include "board/StoreVersion.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
const fs::path kFixture = fs::path(BP_SOURCE_DIR) / "tests/board/fixtures/store-before-versions.json";
}  // namespace

class StoreVersionTest : public BoardFixture {
 protected:
  void SetUp() override {}  // each test boots on its own profile
  fs::path Profile(const std::string& settings) {
    fs::path dir =
        fs::temp_directory_path() / ("bp-store-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << settings;
    dirs_.push_back(dir);
    return dir;
  }
  void TearDown() override {
    BoardFixture::TearDown();
    for (auto& d : dirs_) fs::remove_all(d);
  }
  std::vector<fs::path> dirs_;
};

TEST_F(StoreVersionTest, TodaysStoreLoadsUnchangedWithItsSavedGame) {
  const std::string text = ReadFile(kFixture);
  ASSERT_FALSE(text.empty()) << kFixture;
  engine::Json before;
  ASSERT_TRUE(engine::ParseJson(text, before));
  engine::Harness::Options o;
  o.profileDir = Profile(text).string();
  Boot(o);
  H().Seconds(1);

  EXPECT_EQ(Settings::GetInt(StoreVersion::KEY, 0), StoreVersion::kCurrent);
  EXPECT_EQ(GameController::Score(), 21) << "the saved game came back";
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{33, 40, 48, 56, 57}));
  ASSERT_NE(Gc()->BlockInSlot(1), nullptr);
  ASSERT_NE(Gc()->BlockInSlot(2), nullptr);
  EXPECT_EQ(Gc()->BlockInSlot(1)->id, 25);
  EXPECT_EQ(Gc()->BlockInSlot(2)->id, 3);
  EXPECT_EQ(GameController::BestScore(), 517);
  EXPECT_EQ(GameController::NumRotate(), 6);
  // Every other key keeps its value and type; the saved game is taken out once restored and
  // the session counter counts this launch, as they always did.
  for (const auto& [key, value] : Settings::All()) {
    if (key == "keyMap" || key == "count_session_start" || !before.contains(key)) continue;
    SCOPED_TRACE(key);
    const engine::Json& was = before[key];
    if (auto* i = std::get_if<int>(&value))
      EXPECT_EQ(*i, was.get<int>());
    else if (auto* f = std::get_if<float>(&value))
      EXPECT_FLOAT_EQ(*f, was.get<float>());
    else
      EXPECT_EQ(std::get<std::string>(value), was.get<std::string>());
  }
  for (const auto& member : before.items()) {
    if (member.first != "keyMap") {
      EXPECT_TRUE(Settings::HasKey(member.first)) << member.first << " was lost";
    }
  }
}

TEST_F(StoreVersionTest, AStoreFromANewerBuildIsNotMigrated) {
  engine::Harness::Options o;
  o.profileDir = Profile("{\"store_version\":7,\"Tutorial\":1,\"best_score\":90}").string();
  Boot(o);
  EXPECT_EQ(Settings::GetInt(StoreVersion::KEY, 0), 7);
  EXPECT_EQ(GameController::BestScore(), 90);
  EXPECT_TRUE(engine::Log::Contains("the stored data has version 7"));
}
