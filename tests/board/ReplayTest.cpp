// Game records: a game played through the real input loop is recorded, kept when it ends and
// plays out to the same score and board without a scene; the runner's check and its answers to
// damaged records; a saved game keeps its record across a relaunch.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PlayingFixture.h"
#include "Automation.h"
#include "board/GameStats.h"
#include "board/ReplayStore.h"
#include "ui/PopupController.h"

namespace fs = std::filesystem;

namespace {
struct CheckRun {
  int exit = -1;
  std::string out;
};
CheckRun Verify(const fs::path& file) {
  CheckRun r;
  std::string cmd = std::string(BP_RUNNER_PATH) + " --verify-replay " + file.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) r.out += buf;
  int status = p ? pclose(p) : -1;
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
}  // namespace

class ReplayTest : public PlayingFixture {};

TEST_F(ReplayTest, AFinishedGameIsKeptAndPlaysOutToItsScoreAndBoard) {
  StartDealt();
  Gc()->ToggleRotate(true);
  const int drops = PlayOut(400, true);
  H().Seconds(4);
  ASSERT_FALSE(Gc()->IsPlaying) << "the game did not end in " << drops << " drops";
  const std::string text = Gc()->CurrentRecord();
  ASSERT_FALSE(text.empty());
  auto record = ReplayRecord::Read(text, nullptr);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->finished);
  EXPECT_EQ(record->Drops(), drops);
  EXPECT_EQ(record->score, GameController::Score());
  EXPECT_EQ(record->board, Gc()->BoardMask());
  bool anyTurn = false;
  for (const auto& m : record->moves) anyTurn |= m.turns != 0;
  EXPECT_TRUE(anyTurn) << "the game should hold a turned piece";

  ReplaySimulator::Verdict v = ReplaySimulator::Verify(text, Gc()->dealer);
  EXPECT_TRUE(v.ok) << v.error;
  EXPECT_EQ(v.score, GameController::Score());
  EXPECT_EQ(v.drops, drops);
  std::printf("record: %zu bytes for %d drops (%.2f bytes a drop)\n", text.size(), drops,
              double(text.size()) / std::max(drops, 1));

  ASSERT_EQ(ReplayStore::Last().size(), 1u);
  EXPECT_EQ(ReplayStore::Last()[0], text);
  EXPECT_EQ(ReplayStore::BestText().value_or(""), text);
  EXPECT_EQ(GameStats::Games(), 1);
  EXPECT_EQ(GameStats::LastScores(), std::vector<int>{GameController::Score()});

  // The runner's op answers the same record.
  AutomationSession session(H());
  nlohmann::json answer = session.Handle({{"op", "replay"}});
  EXPECT_EQ(answer.value("replay", ""), text);

  // The runner checks it with no screen; damaged copies get one error naming the fault.
  const fs::path dir = fs::temp_directory_path() / ("bp-replay-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&dir](const std::string& name, const std::string& body) {
    std::ofstream(dir / name, std::ios::binary) << body;
    return dir / name;
  };
  CheckRun good = Verify(write("good.txt", text + "\n"));
  EXPECT_EQ(good.exit, 0) << good.out;
  nlohmann::json line = nlohmann::json::parse(good.out);
  EXPECT_EQ(line["ok"], true);
  EXPECT_EQ(line["score"], GameController::Score());
  EXPECT_EQ(line["recorded"], GameController::Score());

  ReplayRecord cheat = *record;
  cheat.score += 10;  // a well-formed record that claims more than it plays out to
  ReplayRecord otherContent = *record;
  otherContent.content = 0;
  ReplayRecord moved = *record;
  moved.moves[1] = moved.moves[0];  // a second piece onto the first one's cells
  std::string flipped = text;
  flipped[text.size() / 2] = flipped[text.size() / 2] == 'A' ? 'B' : 'A';
  const struct {
    const char* name;
    std::string body;
    const char* fault;
  } bad[] = {
      {"malformed", "hello, world", "malformed"},
      {"truncated", text.substr(0, text.size() * 2 / 3), "truncated"},
      {"tampered", flipped, "tampered"},
      {"oversized", std::string(ReplayRecord::kMaxText + 10, 'A'), "oversized"},
      {"other content", otherContent.Write(), "other content version"},
      {"a higher score", cheat.Write(), "the score does not match"},
      {"a drop onto taken cells", moved.Write(), "move 2: "},
  };
  const std::string before = engine::Settings::ToJson();
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    CheckRun r = Verify(write("bad.txt", c.body));
    EXPECT_EQ(r.exit, 1) << r.out;
    nlohmann::json l = nlohmann::json::parse(r.out);
    EXPECT_EQ(l["ok"], false);
    EXPECT_NE(l.value("error", "").find(c.fault), std::string::npos) << l.dump();
  }
  EXPECT_EQ(engine::Settings::ToJson(), before) << "a check changes nothing stored";
  fs::remove_all(dir);
}

TEST_F(ReplayTest, TheLastTwentyGamesAndTheBestAreKept) {
  int best = -1, finished = 0;
  std::string bestText;
  // A deal on which nothing fits leaves a game stuck rather than over: such games are left.
  engine::Settings::SetInt("IsCompletedRate", 1);  // no rating prompt between the games
  StartDealt();
  for (int attempt = 0; attempt < 80 && finished < 22; ++attempt) {
    PlayOut(400, false);
    if (Gc()->IsPlaying) {
      StartDealt();
      continue;
    }
    H().Seconds(4);
    ++finished;
    if (GameController::Score() > best) best = GameController::Score(), bestText = Gc()->CurrentRecord();
    // Past the high-score popup, if any, and again from the game-over popup as a player does.
    H().Seconds(1.2);
    H().Click("btOk");
    H().Seconds(0.5);
    ASSERT_TRUE(H().Click("btReplay")) << "no game-over popup";
    H().Seconds(1.5);
  }
  ASSERT_EQ(finished, 22);
  auto last = ReplayStore::Last();
  EXPECT_EQ(last.size(), 20u);
  EXPECT_EQ(ReplayStore::BestText().value_or(""), bestText);
  EXPECT_EQ(GameStats::Games(), 22);
  EXPECT_EQ(GameStats::LastScores().size(), 20u);
  for (const auto& t : last) EXPECT_TRUE(ReplaySimulator::Verify(t, Gc()->dealer).ok);
}

TEST_F(ReplayTest, ASavedGameKeepsItsRecordAcrossARelaunch) {
  const fs::path dir = fs::temp_directory_path() / ("bp-replay-relaunch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::Harness::Options o;
  o.profileDir = dir.string();
  Boot(o);
  StartDealt();
  PlayOut(5, false);
  const int score = GameController::Score();
  Quit();
  Boot(o);
  ASSERT_EQ(GameController::Score(), score) << "the saved game came back";
  ASSERT_TRUE(Gc()->recorder.Recording());
  H().Frames(40);
  PlayOut(4, false);
  H().Seconds(2);  // the last clear's points come in as its cells fade
  const std::string text = Gc()->CurrentRecord();
  ReplaySimulator::Verdict v = ReplaySimulator::Verify(text, Gc()->dealer);
  EXPECT_TRUE(v.ok) << v.error;
  EXPECT_EQ(v.drops, 9);
  EXPECT_EQ(v.score, GameController::Score());
  Quit();
  fs::remove_all(dir);
}

// A record written by the first build of this format: it reads back to the same text, with its
// turned piece, and the runner's check still passes it.
TEST_F(ReplayTest, ARecordOfTheFirstFormatStillVerifies) {
  const fs::path file = fs::path(BP_SOURCE_DIR) / "tests/board/fixtures/game-record-first-format.txt";
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  auto record = ReplayRecord::Read(text, nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Write(), text);
  EXPECT_EQ(record->Drops(), 19);
  EXPECT_EQ(record->moves[0].turns, 1);
  EXPECT_EQ(record->moves[0].cell, -1);
  CheckRun run = Verify(file);
  EXPECT_EQ(run.exit, 0) << run.out;
  EXPECT_EQ(nlohmann::json::parse(run.out).value("score", -1), 79);
}
