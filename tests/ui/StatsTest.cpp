// The statistics popup from home: what it shows, counters that stop at their bound, Reset that
// asks first and keeps rotators, the best score and the saved game, and the back key.
#include "ScreensFixture.h"
#include "../board/PlayingFixture.h"
#include <algorithm>
#include <fstream>

#include "board/Accessibility.h"
#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/GameStats.h"
#include "board/ReplayStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/PopupController.h"
#include "ui/PopupStats.h"
#include "ui/ReplayPlayer.h"

using engine::Settings;

class Stats : public ScreensFixture {
 protected:
  PopupStats* Popup() const { return UIController::Instance->Popup->popupStats->GetComponent<PopupStats>(); }
  std::string Value(int row) const { return Popup()->values[size_t(row)]->text; }
};

TEST_F(Stats, ShowsTheCountersAndResetKeepsRotatorsBestAndTheSavedGame) {
  Settings::SetInt("best_score", 900);
  Settings::SetInt("stat_games", 41);
  Settings::SetString("stat_scores", "100,300,200");
  Settings::SetInt("stat_lines", GameStats::kMostCount - 1);
  GameStats::AddClear(3, 2);  // a counter stops at its bound rather than wrapping
  GameStats::AddEarned(GameStats::Earned::Gift, 5);
  GameStats::AddEarned(GameStats::Earned::Video, 2);
  GameController::SetNumRotate(7);
  OpenStatsAfterADrop();
  const std::string keyMap = Settings::GetString("keyMap", "");
  ASSERT_FALSE(keyMap.empty());
  EXPECT_EQ(Value(0), "41");
  EXPECT_EQ(Value(1), "900");
  EXPECT_EQ(Value(2), "200");
  EXPECT_EQ(Value(3), std::to_string(GameStats::kMostCount));
  EXPECT_EQ(Value(4), "3 lines");
  EXPECT_EQ(Value(5), "2");
  EXPECT_EQ(Value(6), "7  (gift 5, video 2)");
  int bars = 0;
  for (auto* b : Popup()->bars) bars += b->GetNode()->ActiveSelf();
  EXPECT_EQ(bars, 3) << "one bar per score";

  Press("btResetStats");
  EXPECT_EQ(Text("txTitle"), "RESET STATISTICS");
  Press("btNo");
  EXPECT_TRUE(Shown("popupStats")) << "a No goes back to the statistics";
  EXPECT_EQ(Value(0), "41");
  Press("btResetStats");
  Press("btYes");
  EXPECT_TRUE(Shown("popupStats"));
  EXPECT_EQ(Value(0), "0");
  EXPECT_EQ(Value(2), "-");
  EXPECT_EQ(Value(3), "0");
  EXPECT_EQ(GameController::NumRotate(), 7);
  EXPECT_EQ(GameController::BestScore(), 900);
  EXPECT_EQ(Settings::GetString("keyMap", ""), keyMap);
  EXPECT_EQ(Value(1), "900");

  H().Back();
  H().Frames(2);
  EXPECT_FALSE(Shown("popupStats"));
  EXPECT_FALSE(Shown("PopupController"));
  EXPECT_TRUE(Shown("LHome"));
}

// Watching a game from the statistics: the recorded game plays back on the board with its
// sounds, at 2x, pausable; the back key leaves it; nothing stored changes on the way.
class ReplayView : public PlayingOn<ScreensFixture> {
 protected:
  void GoHome() {
    H().Seconds(1.2);
    H().Click("btOk");  // past the high-score popup, when the game was a best
    H().Seconds(0.5);
    Press("btHome");
    H().Seconds(1);
  }
};

TEST_F(ReplayView, TheBestGamePlaysBackAndNothingStoredChanges) {
  Settings::SetInt("IsCompletedRate", 1);
  StartDealt();
  Gc()->ToggleRotate(true);
  PlayOut(400, true);
  H().Seconds(4);
  ASSERT_FALSE(Gc()->IsPlaying);
  const int finalScore = GameController::Score();
  const std::uint64_t finalBoard = Gc()->BoardMask();
  GoHome();
  // A game in progress is saved and must stay saved through the replay.
  Press("btPlay");
  EnterGame();
  H().Seconds(1);
  DragTo(1, Index(3, 3));
  H().Seconds(1);
  Press("btPause");
  Press("btMenu");
  H().Seconds(1);
  const std::string before = Settings::ToJson();
  ASSERT_NE(Settings::GetString("keyMap", ""), "");

  Press("btStats");
  H().Seconds(0.3);
  EXPECT_EQ(Text("txGame"), "Game 1 of 1: " + std::to_string(finalScore) + " points");
  H().TakeSounds();
  Press("btWatchBest");
  EXPECT_TRUE(GameController::isReplay);
  EXPECT_TRUE(Shown("LGame") && Shown("btReplayLeave") && !Shown("btPause") && !Shown("LHome"));
  Press("btReplaySpeed");
  EXPECT_EQ(ReplayPlayer::Instance->txSpeed->text, "2x");
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 2.0f);
  H().Seconds(2);
  Press("btReplayPause");
  EXPECT_TRUE(Shown("ReplayPaused"));
  const int frozen = GameController::Score();
  H().Frames(120);
  EXPECT_EQ(GameController::Score(), frozen) << "a paused replay stands still";
  Press("btReplayPause");
  // Played to its end: the same score and board as the game itself.
  FramesUntil([] { return !GameController::Instance->IsPlaying; }, 60 * 600);
  H().Seconds(1.5);
  EXPECT_EQ(GameController::Score(), finalScore);
  EXPECT_EQ(Gc()->BoardMask(), finalBoard);
  auto sounds = H().TakeSounds();
  EXPECT_GT(Count(sounds, "PutItem"), 0) << "the drops are heard";
  H().Back();
  H().Frames(2);
  EXPECT_FALSE(GameController::isReplay);
  EXPECT_TRUE(Shown("popupStats")) << "back to the statistics";
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(Settings::ToJson(), before) << "a replay changes nothing stored";

  // Exported as a file beside the settings: the same record, checkable as it stands.
  Press("btExportGame");
  const std::string settingsPath = engine::Engine::GetPlatform().GetStorage().FilePath();
  const std::string file = settingsPath.substr(0, settingsPath.find_last_of('/')) +
                           "/exports/blockpuzzle-game-" + std::to_string(finalScore) + ".txt";
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, ReplayStore::Last().back()) << file;
  EXPECT_TRUE(ReplaySimulator::Verify(text, Gc()->dealer).ok);
  EXPECT_NE(Text("Text"), "<none>");
}

// With the colour-blind switch on, the watched game's cells carry their symbols as play does.
TEST_F(ReplayView, AReplayShowsTheColourBlindSymbols) {
  Settings::SetInt("IsCompletedRate", 1);
  Accessibility::SetColourBlind(true);
  StartDealt();
  PlayOut(400, false);
  H().Seconds(4);
  ASSERT_FALSE(Gc()->IsPlaying);
  GoHome();
  Press("btStats");
  H().Seconds(0.3);
  Press("btWatchBest");
  ASSERT_TRUE(GameController::isReplay);
  H().Seconds(6);
  const auto& symbols = Gc()->BlockItemSymbolSprites;
  auto isSymbol = [&](const BlockItem* c) {
    return c->Render && std::find(symbols.begin(), symbols.end(), c->Render->sprite) != symbols.end();
  };
  int placed = 0;
  for (auto* cell : Gc()->BoardItems)
    if (cell->HasItem && cell->CurBlock) {
      ++placed;
      EXPECT_TRUE(isSymbol(cell->CurBlock)) << "cell " << cell->index;
    }
  for (int s = 0; s < 3; ++s) {
    Block* piece = Gc()->BlockInSlot(s);
    for (auto* item : piece ? piece->Items : std::vector<BlockItem*>{})
      EXPECT_TRUE(isSymbol(item)) << "slot " << s;
  }
  EXPECT_GT(placed, 0) << "the replay has placed pieces by now";
}
