// Kill-safety of the saved game: a child plays and saves game after game and is SIGKILLed at
// random instants; the profile must always hold one whole game, the earlier or the later.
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

#include "board/GameController.h"
#include "board/SavedGame.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;

namespace {

// The cells of game `seq`: a prefix of a board that has a gap in every row and column.
std::vector<int> CellsOf(int seq) {
  std::vector<int> all;
  for (int i = 0; i < 64; ++i)
    if (i % 8 != i / 8) all.push_back(i);
  all.resize(size_t(1 + seq % 56));
  return all;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs in the child until killed: game after game on the real board, each saved by a pause.
[[noreturn]] void PlayForever(const std::string& profile, int ready) {
  engine::Log::SetEcho(false);
  GameController::isFisrtOpenApp = false;  // the home screen starts no game by itself
  engine::Harness::Options o;
  o.profileDir = profile;
  o.settings["Tutorial"] = 1;
  engine::Harness h(o);
  auto* gc = GameController::Instance;
  if (!h.Ok() || !gc) _exit(3);
  h.Frames(2);  // the board is built when the scene starts
  auto last = SavedGame::Read(engine::Settings::GetString("keyMap"), {});
  int seq = last ? last->score : 0;
  gc->isFisrt = false;
  gc->StartGame(false);
  gc->isSavegame = false;  // the fresh deal is no game of the sequence
  h.Frames(1);
  if (write(ready, "r", 1) != 1) _exit(4);
  for (;;) {
    ++seq;
    gc->ReplayGame();
    gc->SpawnBoxInMap(CellsOf(seq), nullptr);
    for (int u = 0; u < 3; ++u) gc->SpawnOneItem(gc->BlockAllPrefabs[size_t(u)], u, u);
    gc->CountBlock = float(seq);
    gc->isSavegame = true;
    GameController::SetScore(seq);
    h.Pause();
    h.Resume();
  }
}

// The game's number when the stored copy holds one whole game, else -1 with the reason.
int CheckGame(const std::string& text, std::string& why) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  // A kill before the first pause (likely in a slow, sanitized build) finds no game yet.
  if (doc.is_object() && !doc.contains("keyMap")) return 0;
  if (!doc.is_object() || !doc["keyMap"].is_string()) {
    why = "no readable settings with a keyMap (" + std::to_string(text.size()) + " bytes)";
    return -1;
  }
  std::string keyMap = doc["keyMap"];
  if (keyMap.empty()) return 0;  // before the first save
  auto game = SavedGame::Read(keyMap, {}, &why);
  if (!game) return -1;
  int seq = game->score;
  if (!doc.contains("count_block_save") || doc["count_block_save"] != double(seq)) {
    why = "count_block_save " + doc.value("count_block_save", nlohmann::json()).dump() + " beside game " +
          std::to_string(seq);
    return -1;
  }
  if (game->dataMap != CellsOf(seq) || game->infoBlockSaves.size() != 3) {
    why = "the cells or pieces of game " + std::to_string(seq) + " are not its own";
    return -1;
  }
  return seq;
}

TEST(SavedGameCrash, AKillAtAnyInstantLeavesTheEarlierOrTheLaterGameWhole) {
  char tmpl[] = "/tmp/bp-savedgame-crash-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path file = dir / "settings.json";
  std::mt19937 rng(7031);
  std::uniform_int_distribution<int> delayMicros(0, 20000);

  int lastSeq = 0, advanced = 0, killedMidSave = 0;
  const int kKills = 60;
  for (int i = 0; i < kKills; ++i) {
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFd[0]);
      PlayForever(dir.string(), pipeFd[1]);
    }
    close(pipeFd[1]);
    char c = 0;
    ASSERT_EQ(read(pipeFd[0], &c, 1), 1) << "the child did not start its games";
    close(pipeFd[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the playing child stopped by itself, status " << status;

    if (fs::remove(dir / "settings.json.tmp")) ++killedMidSave;
    ASSERT_TRUE(fs::exists(file)) << "kill " << i;
    std::string why;
    int seq = CheckGame(ReadText(file), why);
    ASSERT_GE(seq, 0) << "kill " << i << ": " << why;
    ASSERT_GE(seq, lastSeq) << "kill " << i << ": an older game came back";
    if (seq > lastSeq) ++advanced;
    lastSeq = seq;
  }
  EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save";
  EXPECT_GT(advanced, 0);
  std::printf("[ info ] %d kills, %d mid-save, last game %d\n", kKills, killedMidSave, lastSeq);
  fs::remove_all(dir);
}

}  // namespace
