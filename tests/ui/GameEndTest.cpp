// The end of a game: which popup opens, what is stored and counted, the rating-prompt
// decision, and leaving a game in its last moments.
#include "ScreensFixture.h"

#include "engine/anim/Animator.h"
#include "engine/settings/Settings.h"

using engine::Settings;

namespace {

struct EndCase {
  const char* name;
  int storedBest, countHighscore, completedRate;
  int score;
  bool newBest;
  int countGameover;     // "count_gameover" afterwards
  int countHighAfter;    // "CountHighscore" afterwards
  bool prompt;           // "IsShowedRateToday" set and the prompt asked for
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GameEndTable : public ScreensFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameEndTable, StoresCountsAndOffersThePromptOnce) {
  const EndCase& c = GetParam();
  Settings::SetInt("best_score", c.storedBest);
  Settings::SetInt("CountHighscore", c.countHighscore);
  Settings::SetInt("IsCompletedRate", c.completedRate);
  SetUpLastMove();
  PlayLastMove(c.score);
  H().TakeSounds();
  H().Seconds(3.4);
  EXPECT_FALSE(Shown("popupGameOver") || Shown("popupHighscore")) << "a popup came before the 3.5 s pause";
  H().Seconds(0.2);

  if (c.newBest) {
    ASSERT_TRUE(Shown("popupHighscore"));
    // Stored as the high-score popup opens, before OK.
    EXPECT_EQ(Settings::GetInt("best_score", -1), c.score);
    H().Seconds(1.1);
    Press("btOk");
    H().Seconds(0.2);
  }
  ASSERT_TRUE(Shown("popupGameOver"));
  EXPECT_FALSE(Shown("popupHighscore"));
  H().Seconds(1.6);
  EXPECT_EQ(Text("TxtScore"), std::to_string(c.score)) << "the count-up does not end on the score";
  EXPECT_EQ(Text("TxtBestScore"), std::to_string(c.newBest ? c.score : c.storedBest));
  EXPECT_EQ(Settings::GetInt("best_score", -1), c.newBest ? c.score : c.storedBest);
  EXPECT_EQ(Settings::GetInt("count_gameover", 0), c.countGameover);
  EXPECT_EQ(Settings::GetInt("CountHighscore", 0), c.countHighAfter);
  EXPECT_EQ(Count(H().TakeSounds(), "NewHighScore"), c.newBest ? 1 : 0)
      << "the new-best sound plays once, or not";
  H().Seconds(0.5);
  EXPECT_EQ(Settings::GetInt("IsShowedRateToday", 0), c.prompt ? 1 : 0);
  EXPECT_EQ(Shown("popupRate"), c.prompt);
  EXPECT_EQ(Shown("btRate"), c.completedRate != 1);
  // The cup celebrates a best passed during play (never the first best ever, from 0).
  const bool passed = c.storedBest > 0 && c.score > c.storedBest;
  auto* cup = FindShown("popupGameOver")->FindDeep("Cup")->GetComponent<engine::Animator>();
  EXPECT_EQ(cup->CurrentState(), passed ? "cup_loop" : "cup_once");
  EXPECT_EQ(Shown("objLabelNew"), passed);
  H().Seconds(5.0);
  EXPECT_FALSE(cup->IsPlaying()) << "a popup left alone comes to rest";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GameEndTable,
    ::testing::Values(
        //      name            best  CH  rated score  new   cg  CH'  prompt
        EndCase{"Score999", 5000, 0, 0, 999, false, 0, 0, false},
        EndCase{"Score1000", 5000, 0, 0, 1000, false, 1, 0, false},
        EndCase{"FirstBest", 0, 0, 0, 150, true, 0, 1, false},
        EndCase{"LaterBestOf100", 120, 1, 0, 200, true, 0, 2, true},
        EndCase{"BestOf99", 50, 1, 0, 99, true, 0, 2, false},
        EndCase{"Tie", 120, 1, 0, 120, false, 0, 1, false},
        EndCase{"AlreadyRated", 120, 1, 1, 200, true, 0, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

class GameEnd : public ScreensFixture {};

// The game-over count-up sounds only for a score above 5.
TEST_F(GameEnd, TheCountUpSoundsOnlyAboveFivePoints) {
  for (int score : {5, 6}) {
    SCOPED_TRACE(score);
    Boot();
    Settings::SetInt("best_score", 5000);
    SetUpLastMove();
    PlayLastMove(score);
    H().Seconds(3.7);
    ASSERT_TRUE(Shown("popupGameOver"));
    H().TakeSounds();
    H().Seconds(0.5);
    EXPECT_EQ(Count(H().TakeSounds(), "countScore"), score > 5 ? 1 : 0);
  }
}

// The prompt is offered once in a lifetime: a second qualifying best does not bring it back.
TEST_F(GameEnd, ThePromptIsNeverOfferedTwice) {
  Settings::SetInt("best_score", 120);
  Settings::SetInt("CountHighscore", 1);
  Settings::SetInt("IsShowedRateToday", 1);
  SetUpLastMove();
  PlayLastMove(300);
  H().Seconds(5.0);
  Press("btOk");
  H().Seconds(0.3);
  EXPECT_EQ(Settings::GetInt("CountHighscore", 0), 2);
  EXPECT_FALSE(engine::Log::Contains("rating prompt asked for"));
}

// The automatic prompt waits for the result: not during the count-up, and only once the
// score has counted up and "NEW BEST!" is up. Left before that, it is offered another time.
TEST_F(GameEnd, TheAutomaticPromptWaitsUntilTheResultIsShown) {
  Settings::SetInt("best_score", 120);
  Settings::SetInt("CountHighscore", 1);
  SetUpLastMove();
  PlayLastMove(200);
  H().Seconds(3.7);
  ASSERT_TRUE(Shown("popupHighscore"));
  H().Seconds(1.1);
  Press("btOk");
  FramesUntil([this] { return Shown("popupGameOver"); }, 30);
  bool seenDuringCountUp = false;
  FramesUntil(
      [&] {
        if (Shown("popupRate") && Text("TxtScore") != "200") seenDuringCountUp = true;
        return Shown("popupRate");
      },
      180);
  EXPECT_FALSE(seenDuringCountUp) << "the prompt covered the count-up";
  ASSERT_TRUE(Shown("popupRate"));
  EXPECT_EQ(Text("TxtScore"), "200");
  EXPECT_TRUE(Shown("objLabelNew")) << "the prompt came before NEW BEST!";
  EXPECT_EQ(Settings::GetInt("IsShowedRateToday", 0), 1);
}

TEST_F(GameEnd, APromptDueAfterAReplayIsKeptForLater) {
  Settings::SetInt("best_score", 120);
  Settings::SetInt("CountHighscore", 1);
  SetUpLastMove();
  PlayLastMove(200);
  H().Seconds(4.8);
  Press("btOk");
  H().Seconds(0.5);
  Press("btReplay");
  H().Seconds(3.0);
  EXPECT_FALSE(Shown("popupRate"));
  EXPECT_EQ(Settings::GetInt("IsShowedRateToday", 0), 0) << "an offer never shown is not used up";
}

// A player who leaves on the high-score popup (here the scene reloads) keeps the best.
TEST_F(GameEnd, AReloadOnTheHighScorePopupKeepsTheBest) {
  Settings::SetInt("best_score", 40);
  SetUpLastMove();
  PlayLastMove(90);
  H().Seconds(3.6);
  ASSERT_TRUE(Shown("popupHighscore"));
  H().Reload();
  H().Frames(2);
  EXPECT_EQ(Settings::GetInt("best_score", 0), 90);
  EXPECT_TRUE(Shown("LHome"));
  EXPECT_FALSE(Shown("popupHighscore"));
  // The new scene's screen gets the score updates, the old one is gone.
  GameController::SetScore(3);
  H().Frames(30);
  EXPECT_EQ(GameController::BestScore(), 90);
}

// Pause opened just before the game ends: the game-over popup still comes (pause gives way),
// and Replay starts a clean game; Menu before the end leaves for good, with no stale popup.
TEST_F(GameEnd, PauseInTheLastMomentsNeverStrandsTheGame) {
  Settings::SetInt("best_score", 500);
  SetUpLastMove();
  PlayLastMove(10, false);
  H().Frames(8);
  Press("btPause");  // opened just before the final check, 0.3 s after the drop
  ASSERT_TRUE(Gc()->IsLock) << "the pause came too late to test the race";
  ASSERT_TRUE(Shown("popupPause"));
  H().Seconds(4.0);
  EXPECT_FALSE(Shown("popupPause"));
  ASSERT_TRUE(Shown("popupGameOver"));
  Press("btReplay");
  H().Seconds(1.0);
  EXPECT_TRUE(Gc()->IsPlaying);
  EXPECT_FALSE(Shown("PopupController"));
  for (int s = 0; s < 3; ++s) EXPECT_NE(Gc()->BlockInSlot(s), nullptr);
  EXPECT_TRUE(OccupiedCells().empty());

  SetUpLastMove();
  PlayLastMove(10, false);
  H().Frames(8);
  Press("btPause");
  Press("btMenu");
  H().Seconds(5.0);
  EXPECT_TRUE(Shown("LHome"));
  EXPECT_FALSE(Shown("popupGameOver") || Shown("popupHighscore") || Shown("PopupController"));
}

}  // namespace
