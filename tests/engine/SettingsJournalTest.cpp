// The settings store against what a hostile disk or a careless write can do: one bound for
// reading and writing, the previous copy as a journal, floats beyond float range refused,
// and a failing save logged once per run of failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/FileStorage.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;
using engine::FileStorage;
using engine::Log;
using engine::Settings;

namespace {

// Binary mode hands back the bytes exactly as they lie on disk, an embedded NUL included. A file
// that cannot be opened gives an empty string, not a failure.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SettingsJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/bp-journal-XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ / "settings.json";
    Log::Clear();
    Log::SetEcho(false);
  }
  void TearDown() override {
    Settings::Detach();
    Log::SetEcho(true);
    fs::remove_all(dir_);
  }
  // Two saves, as two moments of play: the earned values, then one more change.
  void PlayAndSaveTwice() {
    // The first save creates the file and the second turns that file into settings.json.prev. The
    // previous copy therefore holds best_score, num_rotate and keyMap, but not IsSoundOn.
    FileStorage storage(path_.string());
    Settings::Attach(&storage);
    Settings::SetInt("best_score", 321);
    Settings::SetInt("num_rotate", 9);
    Settings::SetString("keyMap", R"({"score":5,"dataMap":[],"dataColor":[]})");
    ASSERT_TRUE(Settings::Save());
    Settings::SetInt("IsSoundOn", 0);
    ASSERT_TRUE(Settings::Save());
    // Settings was handed a pointer to the local storage, so it lets go before the storage is
    // destroyed.
    Settings::Detach();
  }
  // The log is cleared before attaching, so an error count taken afterwards covers this load
  // alone. Settings gets a raw pointer; the returned unique_ptr is the owner.
  std::unique_ptr<FileStorage> Reopen() {
    Log::Clear();
    auto storage = std::make_unique<FileStorage>(path_.string());
    Settings::Attach(storage.get());
    return storage;
  }

  fs::path dir_, path_;
};

TEST_F(SettingsJournal, AnUnreadableFileStartsFromThePreviousCopyWithOneErrorNamingBoth) {
  // Each case is a label and a way to spoil the current file. The lambdas capture nothing, which
  // lets them convert to plain function pointers.
  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"NulByte",
       [](const fs::path& p) {
         std::string text = ReadText(p);
         text[text.size() / 2] = '\0';
         std::ofstream(p, std::ios::binary) << text;
       }},
      {"FiftyMegabytes",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         // A block is 1,048,576 spaces, so fifty of them make 52,428,800 bytes, far past the size
         // bound.
         std::string block(1 << 20, ' ');
         for (int i = 0; i < 50; ++i) out << block;
       }},
      {"AFolder",
       [](const fs::path& p) {
         // The file has to go first, because a folder cannot be created under a name a file holds.
         // The folder inside keeps a plain remove from clearing the obstacle.
         fs::remove(p);
         fs::create_directories(p / "inside");
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Each case starts from an empty folder, so a previous copy left by the case before cannot
    // satisfy this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    PlayAndSaveTwice();
    ASSERT_TRUE(fs::exists(dir_ / "settings.json.prev"));
    d.apply(path_);
    auto storage = Reopen();
    EXPECT_EQ(Log::CountErrors(), 1);
    EXPECT_TRUE(Log::Contains(path_.string()));
    EXPECT_TRUE(Log::Contains((dir_ / "settings.json.prev").string()));
    EXPECT_EQ(Settings::GetInt("best_score"), 321) << "the earned values survive";
    EXPECT_EQ(Settings::GetInt("num_rotate"), 9);
    EXPECT_EQ(Settings::GetString("keyMap"), R"({"score":5,"dataMap":[],"dataColor":[]})");
    // The last save stored 0 and the default asked for is 1, so reading 1 shows that the key is
    // absent from the recovered copy.
    EXPECT_EQ(Settings::GetInt("IsSoundOn", 1), 1) << "only the last save is lost";
    if (std::string(d.name) != "AFolder") {
      // The store is readable again after the next save, and the journal was not lost on the way.
      ASSERT_TRUE(Settings::Save());
      EXPECT_EQ(nlohmann::json::parse(ReadText(path_))["best_score"], 321);
      auto again = Reopen();
      EXPECT_EQ(Log::CountErrors(), 0);
      EXPECT_EQ(Settings::GetInt("num_rotate"), 9);
    }
    Settings::Detach();
  }
}

TEST_F(SettingsJournal, WritingIsBoundedLikeReadingAndARefusedValueKeepsTheLastGoodFile) {
  FileStorage storage(path_.string());
  Settings::Attach(&storage);
  Settings::SetInt("best_score", 321);
  Settings::SetInt("num_rotate", 9);
  ASSERT_TRUE(Settings::Save());

  // Refusal happens when the value is set, before any save: the call returns false, logs one error
  // and creates no key.
  EXPECT_FALSE(Settings::SetString("big", std::string(1100000, 'x')));
  EXPECT_EQ(Log::CountErrors(), 1);
  EXPECT_TRUE(Log::Contains("\"big\" is not stored"));
  EXPECT_FALSE(Settings::HasKey("big"));
  // Values that together come just under the bound; then one that would pass it.
  EXPECT_TRUE(Settings::SetString("a", std::string(350000, 'a')));
  // The three values add up to 1,040,000 characters and fit. Adding "d" would make 1,050,000, and
  // growing "c" to 360,000 would make 1,060,000; both are refused, and "c" keeps its 340,000.
  EXPECT_TRUE(Settings::SetString("b", std::string(350000, 'b')));
  EXPECT_TRUE(Settings::SetString("c", std::string(340000, 'c')));
  EXPECT_FALSE(Settings::SetString("d", std::string(10000, 'd')));
  EXPECT_FALSE(Settings::SetString("c", std::string(360000, 'c'))) << "growing a value counts too";
  ASSERT_TRUE(Settings::Save());
  EXPECT_LE(fs::file_size(path_), Settings::kMaxBytes);

  // The storage itself refuses what its reader would refuse.
  std::string error;
  // This goes past Settings straight to the storage, one byte over the bound. The reload below
  // shows that the refused write left the file as it was.
  EXPECT_FALSE(storage.Save(std::string(Settings::kMaxBytes + 1, ' '), &error));
  EXPECT_NE(error.find("more than"), std::string::npos) << error;

  Settings::Detach();
  Log::Clear();
  FileStorage again(path_.string());
  Settings::Attach(&again);
  EXPECT_EQ(Log::CountErrors(), 0) << "what was written is read";
  EXPECT_EQ(Settings::GetInt("best_score"), 321);
  EXPECT_EQ(Settings::GetInt("num_rotate"), 9);
  EXPECT_EQ(Settings::GetString("c").size(), 340000u);
  EXPECT_FALSE(Settings::HasKey("d"));
}

TEST_F(SettingsJournal, AFloatBeyondFloatRangeIsRefusedOnReadAndTheRestKept) {
  // The temporary stream closes at the end of this statement, so the text is on disk before Reopen
  // reads it.
  std::ofstream(path_) << R"({"count_block_save":1e39,"neg":-1e39,"edge":3.4028235e38,"best_score":5})";
  auto storage = Reopen();
  EXPECT_EQ(Log::CountErrors(), 2);
  EXPECT_TRUE(Log::Contains("\"count_block_save\" holds"));
  EXPECT_FALSE(Settings::HasKey("count_block_save"));
  EXPECT_EQ(Settings::GetFloat("count_block_save", -1), -1);
  EXPECT_FALSE(Settings::HasKey("neg"));
  // Read as a double, 3.4028235e38 lies slightly above the largest float (about 3.40282347e38
  // against 3.4028235e38) and only rounds to it. Comparing the double directly with that limit
  // would wrongly refuse it.
  EXPECT_EQ(Settings::GetFloat("edge"), 3.4028235e38f) << "the largest float still reads";
  EXPECT_EQ(Settings::GetInt("best_score"), 5);
  Settings::Detach();
}

TEST_F(SettingsJournal, TheSameSaveFailureIsLoggedOnceAndCountedOnceUntilSavesWorkAgain) {
  // A folder that is not empty sits where the temporary file is written, so each save fails with
  // the system's "Is a directory" until it is removed.
  fs::create_directories(dir_ / "settings.json.tmp" / "x");
  FileStorage storage(path_.string());
  Settings::Attach(&storage);
  // The failure count is kept by Settings across tests, so only its growth is checked.
  const int before = Settings::SaveFailureCount();
  for (int i = 0; i < 7; ++i) {
    Settings::SetInt("best_score", i + 1);
    EXPECT_FALSE(Settings::Save());
  }
  EXPECT_EQ(Log::CountErrors(), 1);
  EXPECT_EQ(Settings::SaveFailureCount(), before + 1);
  EXPECT_NE(Settings::SaveFailure().find("Is a directory"), std::string::npos) << Settings::SaveFailure();

  fs::remove_all(dir_ / "settings.json.tmp");
  // Nothing is set again before this save: the 7 from the last failed round was kept in memory,
  // and success also clears the failure text.
  EXPECT_TRUE(Settings::Save());
  EXPECT_EQ(Settings::SaveFailure(), "");
  EXPECT_EQ(nlohmann::json::parse(ReadText(path_))["best_score"], 7);

  // A new run of failures is a new one to tell.
  fs::create_directories(dir_ / "settings.json.tmp" / "x");
  Settings::SetInt("best_score", 8);
  EXPECT_FALSE(Settings::Save());
  EXPECT_EQ(Settings::SaveFailureCount(), before + 2);
  EXPECT_EQ(Log::CountErrors(), 2);
  // The 8 is still unsaved, and Detach saves what is pending, so the obstacle is removed first.
  fs::remove_all(dir_ / "settings.json.tmp");
  Settings::Detach();
}

}  // namespace
