// Stored settings over a real settings file: stored format, type checks, corrupt files,
// failed saves and the save at detach.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/FileStorage.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;
using engine::FileStorage;
using engine::Log;
using engine::Settings;

namespace {

// An empty file and a missing one both read as an empty string, so tests that care about the
// difference also check that the file exists.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the whole content. The stream closes on return, so the bytes are there for whatever
// opens the file next.
void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Gives each test its own temporary folder and an empty, silent log, so error counts start at zero
// and files of one test cannot reach another.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bp-settings-XXXXXX";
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
  // Finds the copies that loading set aside, by file name prefix; rfind with position 0 matches
  // only at the start of the name. Directory order is unspecified, so callers check that there is
  // exactly one before using it.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
  }

  fs::path dir_, path_;
};

TEST_F(SettingsFile, ValuesSurviveReloadWithTheirTypes) {
  FileStorage storage(path_.string());
  Settings::Attach(&storage);
  Settings::SetInt("best_score", 1234);
  Settings::SetInt("negative", -7);
  Settings::SetFloat("count_block_save", 12.0f);  // integral float must still read back as a float
  Settings::SetFloat("fraction", 0.1f);
  // Quotes, a newline, a tab and a non-ASCII letter all have to come through JSON escaping
  // unchanged.
  Settings::SetString("keyMap", "{\"score\":128,\"dataMap\":[56]}\n\t\"é\"");
  Settings::SetString("empty", "");
  Settings::SetInt("gone", 1);
  Settings::DeleteKey("gone");
  ASSERT_TRUE(Settings::Save());
  EXPECT_FALSE(Settings::IsDirty());

  const std::string text = ReadText(path_);
  auto doc = nlohmann::json::parse(text);
  EXPECT_TRUE(doc["best_score"].is_number_integer());
  EXPECT_TRUE(doc["count_block_save"].is_number_float());
  // The type is carried by the way the number is written. Stored as 12, it would come back as an
  // integer, and GetFloat on an integer gives the default and logs an error.
  EXPECT_NE(text.find("\"count_block_save\":12.0"), std::string::npos) << text;
  EXPECT_FALSE(doc.contains("gone"));

  Settings::Detach();
  FileStorage again(path_.string());
  Settings::Attach(&again);
  EXPECT_EQ(Settings::GetInt("best_score"), 1234);
  EXPECT_EQ(Settings::GetInt("negative"), -7);
  EXPECT_EQ(Settings::GetFloat("count_block_save"), 12.0f);
  EXPECT_EQ(Settings::GetFloat("fraction"), 0.1f);
  EXPECT_EQ(Settings::GetString("keyMap"), "{\"score\":128,\"dataMap\":[56]}\n\t\"é\"");
  EXPECT_TRUE(Settings::HasKey("empty"));
  EXPECT_FALSE(Settings::HasKey("gone"));
  EXPECT_EQ(Settings::GetInt("missing", 4), 4);
  // Asking for the missing key above returned its default of 4 without logging; only a wrong type
  // is an error.
  EXPECT_EQ(Log::CountErrors(), 0);

  Settings::DeleteAll();
  ASSERT_TRUE(Settings::Save());
  // An emptied store is still written as an object, since an empty file would count as unreadable
  // at the next load.
  EXPECT_EQ(ReadText(path_), "{}");
}

// Floats are written in their shortest form and read back bit for bit, extremes included.
TEST_F(SettingsFile, FloatsReadBackExactly) {
  // Among these are a third that has no finite binary form, the largest float, the smallest normal
  // one, and 16777216 (2 to the 24th), where floats stop holding every integer.
  const float values[] = {0.1f, -2.5f, 1.0f / 3.0f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 16777216.0f, 1e10f, -0.0f};
  FileStorage storage(path_.string());
  Settings::Attach(&storage);
  for (size_t i = 0; i < std::size(values); ++i) Settings::SetFloat("f" + std::to_string(i), values[i]);
  ASSERT_TRUE(Settings::Save());
  const std::string text = ReadText(path_);
  // Widened to double before printing, 0.1f would appear as 0.10000000149011612. The comma ends
  // the number, so a longer form starting with 0.1 cannot match.
  EXPECT_NE(text.find("\"f0\":0.1,"), std::string::npos) << text;
  Settings::Detach();
  FileStorage again(path_.string());
  Settings::Attach(&again);
  // The default of 99 is not among the values, so a key lost on the way cannot pass as read.
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(Settings::GetFloat("f" + std::to_string(i), 99.0f), values[i]) << i << " in " << text;
  EXPECT_EQ(Log::CountErrors(), 0) << text;
}

TEST_F(SettingsFile, WrongTypeReadGivesDefaultLogsAndKeepsTheValue) {
  FileStorage storage(path_.string());
  Settings::Attach(&storage);
  Settings::SetInt("i", 5);
  Settings::SetFloat("f", 2.5f);
  Settings::SetString("s", "text");
  ASSERT_TRUE(Settings::Save());

  // A stored key and a read of it with the wrong getter; the function returns true when the
  // default came back.
  struct Case {
    const char* key;
    std::function<bool()> readsDefault;
  };
  // Each of the three stored types is read by both getters of the other types. The defaults differ
  // from what a conversion would give: "f" holds 2.5, so a converted read would be 2 and not 9.
  const Case cases[] = {
      {"i", [] { return Settings::GetFloat("i", -1.5f) == -1.5f; }},
      {"i", [] { return Settings::GetString("i", "d") == "d"; }},
      {"f", [] { return Settings::GetInt("f", 9) == 9; }},
      {"f", [] { return Settings::GetString("f", "d") == "d"; }},
      {"s", [] { return Settings::GetInt("s", 9) == 9; }},
      {"s", [] { return Settings::GetFloat("s", 1.f) == 1.f; }},
  };
  for (const auto& c : cases) {
    // The log grows over the loop, so each case is measured by its increase of one.
    int before = Log::CountErrors();
    EXPECT_TRUE(c.readsDefault()) << c.key;
    EXPECT_EQ(Log::CountErrors(), before + 1) << c.key;
    EXPECT_TRUE(Log::Contains(std::string("\"") + c.key + "\"")) << c.key;
  }
  EXPECT_FALSE(Settings::IsDirty());  // a wrong read changes nothing
  Settings::Detach();

  // A second load from disk shows that the wrong reads altered neither the values in memory nor
  // the file.
  FileStorage again(path_.string());
  Settings::Attach(&again);
  EXPECT_EQ(Settings::GetInt("i"), 5);
  EXPECT_EQ(Settings::GetFloat("f"), 2.5f);
  EXPECT_EQ(Settings::GetString("s"), "text");
}

TEST_F(SettingsFile, UnreadableFileIsMovedAsideWithItsBytesAndDefaultsAreUsed) {
  // The array and the number are valid JSON but not an object, and count as unreadable like the
  // torn text, the empty file and the bytes that are not UTF-8.
  const std::string bad[] = {"not json at all", "{\"best_score\":12", "[1,2,3]", "42", "", "\xff\xfe{}"};
  for (const std::string& bytes : bad) {
    // Copies set aside in the round before are removed, so exactly one must be found below.
    for (auto& p : MovedAside()) fs::remove(p);
    WriteText(path_, bytes);
    Log::Clear();
    FileStorage storage(path_.string());
    Settings::Attach(&storage);

    EXPECT_EQ(Log::CountErrors(), 1) << bytes;
    EXPECT_TRUE(Log::Contains("unreadable")) << bytes;
    EXPECT_TRUE(Settings::All().empty()) << bytes;
    EXPECT_EQ(Settings::GetInt("best_score", 0), 0);
    // The file is moved, not copied: its old name is free, and the bytes live on under the new
    // one.
    EXPECT_FALSE(fs::exists(path_)) << bytes;
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u) << bytes;
    EXPECT_EQ(ReadText(moved[0]), bytes);

    // Play goes on: the next save writes a fresh, readable store and leaves the old copy be.
    Settings::SetInt("best_score", 3);
    ASSERT_TRUE(Settings::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadText(path_))["best_score"], 3);
    EXPECT_EQ(ReadText(moved[0]), bytes);
    Settings::Detach();
  }
}

TEST_F(SettingsFile, UnsavedValuesAreSavedAtDetach) {
  {
    FileStorage storage(path_.string());
    Settings::Attach(&storage);
    Settings::SetInt("num_rotate", 9);
    Settings::SetString("keyMap", "x");
    EXPECT_TRUE(Settings::IsDirty());
    // Setting a value changes memory only; nothing reaches the disk until Detach.
    EXPECT_FALSE(fs::exists(path_));
    Settings::Detach();
  }
  FileStorage storage(path_.string());
  Settings::Attach(&storage);
  EXPECT_EQ(Settings::GetInt("num_rotate"), 9);
  EXPECT_EQ(Settings::GetString("keyMap"), "x");
}

TEST_F(SettingsFile, FailedSaveReturnsFalseLogsAndRetriesLater) {
  // A regular file where the settings folder should be: no save can succeed.
  const fs::path blocker = dir_ / "profile";
  WriteText(blocker, "a file, not a folder");
  // The path runs through a regular file, so its parent folder can be neither opened nor created.
  FileStorage storage((blocker / "settings.json").string());
  Settings::Attach(&storage);
  Settings::SetInt("best_score", 77);

  EXPECT_FALSE(Settings::Save());
  EXPECT_EQ(Log::CountErrors(), 1);
  EXPECT_TRUE(Log::Contains("save to"));
  // A failed save keeps the store dirty and its values in memory, which is what makes the retry
  // below possible.
  EXPECT_TRUE(Settings::IsDirty());
  EXPECT_EQ(Settings::GetInt("best_score"), 77);

  // With the name free, the next save creates the "profile" folder itself.
  fs::remove(blocker);  // the folder becomes writable: the retry stores the kept value
  EXPECT_TRUE(Settings::Save());
  EXPECT_FALSE(Settings::IsDirty());
  EXPECT_EQ(nlohmann::json::parse(ReadText(blocker / "settings.json"))["best_score"], 77);
}

TEST_F(SettingsFile, SaveCreatesMissingFoldersAndLeavesNoTemporaryFile) {
  const fs::path deep = dir_ / "a" / "b" / "settings.json";
  FileStorage storage(deep.string());
  Settings::Attach(&storage);
  Settings::SetInt("Tutorial", 1);
  ASSERT_TRUE(Settings::Save());
  EXPECT_TRUE(fs::exists(deep));
  EXPECT_FALSE(fs::exists(storage.TempPath()));
}

// The same guarantees through the real engine start and normal quit.
TEST_F(SettingsFile, AppStartMovesACorruptProfileAsideAndQuitSavesUnsavedValues) {
  engine::Scene::Register("SettingsTestScene", [](engine::Scene& scene) { scene.CreateNode("Empty"); });
  WriteText(path_, "{\"best_score\": 12, torn");
  engine::Harness::Options options;
  options.scene = "SettingsTestScene";
  // The profile is given as a folder; the store inside it is settings.json, the torn file written
  // above.
  options.profileDir = dir_.string();
  {
    // The inner block destroys the harness before the file is read again. No Save is called here,
    // so the two values set below reach the disk only through that shutdown.
    engine::Harness h(options);
    ASSERT_TRUE(h.Ok());
    EXPECT_TRUE(Log::Contains("unreadable"));
    EXPECT_EQ(Settings::GetInt("best_score", 0), 0);
    ASSERT_EQ(MovedAside().size(), 1u);
    EXPECT_EQ(ReadText(MovedAside()[0]), "{\"best_score\": 12, torn");
    h.Frames(2);
    Settings::SetInt("best_score", 40);
    Settings::SetFloat("count_block_save", 3.5f);
  }  // a normal quit
  auto doc = nlohmann::json::parse(ReadText(path_));
  EXPECT_EQ(doc["best_score"], 40);
  // 3.5 is exact in both float and double, so comparing it with the parsed number needs no
  // tolerance.
  EXPECT_EQ(doc["count_block_save"], 3.5);
}

TEST(FileStorageDataDir, FollowsXdgThenHome) {
  const char* oldXdg = getenv("XDG_DATA_HOME");
  const char* oldHome = getenv("HOME");
  // The values are copied at once, because setenv and unsetenv may invalidate the pointers getenv
  // returned.
  std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";

  setenv("XDG_DATA_HOME", "/data/x", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(FileStorage::DefaultDataDir(), "/data/x/blockpuzzle");
  // A relative XDG_DATA_HOME is treated as if it were unset, so the path falls back to
  // .local/share under HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(FileStorage::DefaultDataDir(), "/home/p/.local/share/blockpuzzle");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileStorage::DefaultDataDir(), "/home/p/.local/share/blockpuzzle");
  EXPECT_EQ(FileStorage::PathIn("/p"), "/p/settings.json");

  // The variable is unset at this point, so it needs restoring only if it had a value before.
  if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
