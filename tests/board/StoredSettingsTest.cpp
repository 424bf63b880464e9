// Damaged stored counters and switches: a negative, too large or wrongly typed value is read as
// its default with one logged error, and stays stored until the game writes a new value.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "engine/settings/FileStorage.h"
#include "ui/AudioManager.h"

namespace fs = std::filesystem;

class StoredSettingsTest : public BoardFixture {};

TEST_F(StoredSettingsTest, BadStoredValuesReadAsDefaultsWithOneError) {
  struct Case {
    const char* key;
    const char* storedJson;  // the value as it sits in the settings file
    std::function<int()> seen;  // what the game reads
    int expected;
    bool gameRewritesAtStart;  // the scene start writes this key itself
  };
  auto rotators = [] { return GameController::NumRotate(); };
  auto best = [] { return GameController::BestScore(); };
  auto tutorial = [] { return GameController::NumberTutorial(); };
  auto sound = [] { return int(AudioManager::IsSoundOn); };
  auto music = [] { return int(AudioManager::IsMusicOn); };
  auto rotateMode = [this] { return int(Gc()->isRotateOn); };
  const Case cases[] = {
      {"num_rotate", "-3", rotators, 4, false},
      {"num_rotate", "100000000", rotators, 4, false},
      {"num_rotate", "\"7\"", rotators, 4, false},
      {"best_score", "-5", best, 0, false},
      {"best_score", "2.5", best, 0, false},
      {"Tutorial", "7", tutorial, 0, false},
      {"IsSoundOn", "-1", sound, 1, false},
      {"IsMusicOn", "\"off\"", music, 1, false},
      {"IsRotateOn", "2", rotateMode, 1, true},
  };
  // The profile file carries the tutorial's progress itself, damaged in its own row.
  firstRun_ = true;
  fs::path dir = fs::temp_directory_path() / ("bp-stored-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.storedJson);
    Quit();  // the previous run saves into the folder as it quits
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Scores already rescaled once, so the home screen's start reads the best without rewriting it.
    std::string text = std::string("{\"is_validated_best_score\":1,\"Tutorial\":1,\"") + c.key + "\":" + c.storedJson + "}";
    if (std::string(c.key) == "Tutorial")
      text = std::string("{\"is_validated_best_score\":1,\"Tutorial\":") + c.storedJson + "}";
    std::ofstream(engine::FileStorage::PathIn(dir.string())) << text;
    engine::Harness::Options o;
    o.profileDir = dir.string();
    Boot(o);
    H().Frames(5);

    EXPECT_EQ(c.seen(), c.expected);
    EXPECT_EQ(c.seen(), c.expected) << "read again";
    int errors = 0;
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error && line.text.find(std::string("\"") + c.key + "\"") != std::string::npos)
        ++errors;
    EXPECT_EQ(errors, 1) << "one logged error for the key, however often it is read";
    if (!c.gameRewritesAtStart) {
      nlohmann::json stored = nlohmann::json::parse(engine::Settings::ToJson());
      EXPECT_EQ(stored[c.key], nlohmann::json::parse(c.storedJson)) << "the damaged value is not overwritten by a read";
    }
  }
  // A value the game writes replaces the damaged one.
  GameController::SetNumRotate(6);
  EXPECT_EQ(GameController::NumRotate(), 6);
  Boot();  // off the folder before it goes
  fs::remove_all(dir);
}
