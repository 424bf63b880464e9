// Kill-safety of the settings file: a child saves in a loop and is SIGKILLed at random
// instants; after every kill the file must hold one whole copy, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/FileStorage.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;
using engine::FileStorage;
using engine::Settings;

namespace {

constexpr int kKeys = 24;

// Every value of one copy is derived from its "seq", so a mix of two copies shows.
void WriteCopy(int seq) {
  Settings::SetInt("seq", seq);
  Settings::SetFloat("half", float(seq) * 0.5f);
  for (int k = 0; k < kKeys; ++k) Settings::SetInt("k" + std::to_string(k), seq * 31 + k);
  // Large enough that a write takes a while, and changing length each copy.
  Settings::SetString("pad", std::string(30000 + seq % 997, char('a' + seq % 26)));
}

// Runs in the child until killed: load what is there, then save newer copies for ever.
[[noreturn]] void SaveForever(const std::string& path) {
  engine::Log::SetEcho(false);
  FileStorage storage(path);
  Settings::Attach(&storage);
  int seq = Settings::GetInt("seq", 0);
  for (;;) {
    WriteCopy(++seq);
    if (!Settings::Save()) _exit(3);
  }
}

// The seq of a whole copy, or -1 (with the reason) when the file is torn or inconsistent.
int CheckCopy(const std::string& text, std::string& why) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    why = "not a JSON object (" + std::to_string(text.size()) + " bytes)";
    return -1;
  }
  if (!doc.contains("seq") || !doc["seq"].is_number_integer()) {
    why = "no seq";
    return -1;
  }
  int seq = doc["seq"];
  bool ok = doc.size() == size_t(kKeys + 3) && doc["half"].is_number_float() && doc["half"] == double(seq) * 0.5 &&
            doc["pad"].is_string() && doc["pad"].get<std::string>() == std::string(30000 + seq % 997, char('a' + seq % 26));
  for (int k = 0; ok && k < kKeys; ++k) ok = doc["k" + std::to_string(k)] == seq * 31 + k;
  if (!ok) {
    why = "values of different copies in copy " + std::to_string(seq);
    return -1;
  }
  return seq;
}

TEST(SettingsCrash, KillDuringSaveLeavesAWholeEarlierOrLaterCopy) {
  char tmpl[] = "/tmp/bp-settings-crash-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path file = dir / "settings.json";
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 25000);

  int lastSeq = 0, advanced = 0, killedMidSave = 0;
  const int kKills = 120;
  for (int i = 0; i < kKills; ++i) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(file.string());

    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

    // A temporary copy left behind means the kill landed inside a save.
    if (fs::remove(dir / "settings.json.tmp")) ++killedMidSave;
    if (!fs::exists(file)) {
      ASSERT_EQ(lastSeq, 0) << "kill " << i << ": the saved copy vanished";
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    int seq = CheckCopy(text.str(), why);
    ASSERT_GE(seq, 0) << "kill " << i << ": " << why;
    ASSERT_GE(seq, lastSeq) << "kill " << i << ": an older copy came back";
    if (seq > lastSeq) ++advanced;
    lastSeq = seq;
  }
  // The kills must really have hit saves in flight, or this test proved nothing.
  EXPECT_GT(killedMidSave, 0);
  EXPECT_GT(advanced, 0);

  // And the engine reads the survivor without complaint.
  engine::Log::Clear();
  FileStorage storage(file.string());
  Settings::Attach(&storage);
  EXPECT_EQ(Settings::GetInt("seq"), lastSeq);
  EXPECT_EQ(engine::Log::CountErrors(), 0);
  Settings::Detach();
  std::printf("[ info ] %d kills, %d mid-save, last copy %d\n", kKills, killedMidSave, lastSeq);
  fs::remove_all(dir);
}

}  // namespace
