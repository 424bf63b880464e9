// The back key over popups opened on top of each other: each row reaches a screen, opens
// popups in some order by real presses, then goes on step by step through the runner's
// protocol (the back key, a button, a wait) and names the screens and popups shown after each.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../board/PlayingFixture.h"
#include "Automation.h"
#include "RotatorPopupsFixture.h"
#include "engine/settings/Settings.h"

using engine::Settings;

namespace {

class PopupWalk : public PlayingOn<RotatorPopupsFixture> {
 public:
  using BoardFixture::H;
  using BoardFixture::StartDealt;
  using PlayingOn::PlayOut;
  using RotatorPopupsFixture::AdReady;
  using ScreensFixture::PlayLastMove;
  using ScreensFixture::SetUpLastMove;

  // The runner's command, answered; "back", a button's name (clicked) or a whole command.
  nlohmann::json Run(const std::string& step) {
    if (!session_) session_ = std::make_unique<AutomationSession>(H());
    nlohmann::json cmd;
    if (step == "back")
      cmd = {{"op", "back"}};
    else if (step.front() == '{')
      cmd = nlohmann::json::parse(step);
    else
      cmd = {{"op", "click"}, {"node", step}};
    return session_->Handle(cmd);
  }
  // The screens and popups the runner's state names as shown, in a fixed order.
  std::vector<std::string> Screens() {
    static const char* kNames[] = {"LHome",      "LGame",         "btReplayLeave", "PopupController",
                                   "popupPause", "popupStats",    "popupSetting",  "popupDailyGift",
                                   "popupShop",  "popupGameOver", "popupRate",     "popupConfirm",
                                   "HouseVideo", "popupHighscore"};
    const nlohmann::json visible = Run(R"({"op":"state"})")["visible"];
    std::vector<std::string> out;
    for (const char* n : kNames)
      if (std::find(visible.begin(), visible.end(), n) != visible.end()) out.push_back(n);
    return out;
  }
  void GoHome() {
    Press("btPause");
    Press("btMenu");
    H().Seconds(1);
  }
  void GameOver() {
    Settings::SetInt("best_score", 50);
    SetUpLastMove();
    PlayLastMove(1);
    H().Seconds(4);
  }

 private:
  std::unique_ptr<AutomationSession> session_;
};

struct Step {
  std::string op;  // "back", a button, or a runner command
  std::vector<std::string> shown;
};

struct WalkCase {
  const char* name;
  std::function<void(PopupWalk&)> reach;
  std::vector<Step> steps;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class BackWalk : public PopupWalk, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BackWalk, ClosesThePopupsInTurn) {
  GetParam().reach(*this);
  H().Frames(2);
  int i = 0;
  for (const Step& s : GetParam().steps) {
    const auto answer = Run(s.op);
    ASSERT_TRUE(answer.value("ok", false)) << s.op << ": " << answer.dump();
    H().Seconds(0.5);
    EXPECT_EQ(Screens(), s.shown) << "after step " << i << " (" << s.op << ")";
    ++i;
  }
}

const std::vector<std::string> kGame = {"LGame"};
const std::vector<std::string> kPause = {"LGame", "PopupController", "popupPause"};
const std::vector<std::string> kHome = {"LHome"};
const std::vector<std::string> kStats = {"LHome", "PopupController", "popupStats"};
const std::vector<std::string> kGameOver = {"LGame", "PopupController", "popupGameOver"};
const std::vector<std::string> kGameOverRate = {"LGame", "PopupController", "popupGameOver", "popupRate"};
const std::vector<std::string> kExit = {"LHome", "PopupController", "popupConfirm"};

INSTANTIATE_TEST_SUITE_P(
    Orders, BackWalk,
    ::testing::Values(
        // A question goes back to the popup it was asked over; the next back closes that.
        WalkCase{"PauseThenRestartQuestion",
                 [](PopupWalk&) {},
                 {{"btPause", kPause},
                  {"btReplay", {"LGame", "PopupController", "popupPause", "popupConfirm"}},
                  {"back", kPause},
                  {"back", kGame},
                  {"back", kPause},
                  {"back", kGame}}},
        // The rotators opened from pause go with the pause, by the back key or their own close.
        WalkCase{"PauseThenRotators",
                 [](PopupWalk&) {},
                 {{"btPause", kPause},
                  {"btRotate", {"LGame", "PopupController", "popupPause", "popupShop"}},
                  {"back", kGame},
                  {"btPause", kPause},
                  {"btRotate", {"LGame", "PopupController", "popupPause", "popupShop"}},
                  {"btClose", kGame}}},
        // Game over stays under what it opens, and the back key leaves it be.
        WalkCase{"GameOverThenRotators",
                 [](PopupWalk& t) { t.GameOver(); },
                 {{"btRotate", {"LGame", "PopupController", "popupShop", "popupGameOver"}},
                  {"back", kGameOver},
                  {"back", kGameOver},
                  {"btHome", kHome}}},
        WalkCase{"GameOverThenRating",
                 [](PopupWalk& t) { t.GameOver(); },
                 {{"btRate", kGameOverRate},
                  {"back", kGameOverRate},
                  {"btNotNow", kGameOver},
                  {"back", kGameOver}}},
        // A new best: the high-score popup, then game over, then the rating prompt it brings.
        WalkCase{"HighScoreThenGameOverThenRating",
                 [](PopupWalk& t) {
                   Settings::SetInt("best_score", 100);
                   Settings::SetInt("CountHighscore", 1);
                   t.SetUpLastMove();
                   t.PlayLastMove(150);
                   t.H().Seconds(4);
                 },
                 {{"back", {"LGame", "popupHighscore"}},
                  {R"({"op":"wait","seconds":1})", {"LGame", "popupHighscore"}},
                  {"btOk", kGameOver},
                  {"back", kGameOver},
                  {R"({"op":"wait","seconds":2})", kGameOverRate},
                  {"back", kGameOverRate},
                  {"btNotNow", kGameOver},
                  {"btReplay", kGame}}},
        WalkCase{"StatsThenResetQuestion",
                 [](PopupWalk& t) { t.GoHome(); },
                 {{"btStats", kStats},
                  {"btResetStats", {"LHome", "PopupController", "popupStats", "popupConfirm"}},
                  {"back", kStats},
                  {"back", kHome},
                  {"back", kExit},
                  {"back", kHome}}},
        // Watching a game from the statistics: back leaves it for the statistics again.
        WalkCase{"StatsThenReplay",
                 [](PopupWalk& t) {
                   Settings::SetInt("IsCompletedRate", 1);
                   t.StartDealt();
                   t.PlayOut(400, false);
                   t.H().Seconds(5.2);
                   t.H().Click("btOk");  // past the high-score popup, when the game was a best
                   t.H().Seconds(0.5);
                   t.H().Click("btHome");
                   t.H().Seconds(1);
                 },
                 {{"btStats", kStats},
                  {"btWatch", {"LGame", "btReplayLeave"}},
                  {"back", kStats},
                  {"back", kHome}}},
        // The video is left only by its own close; the rotators under it then close by back.
        WalkCase{"HomeRotatorsThenVideo",
                 [](PopupWalk& t) {
                   t.GoHome();
                   t.Run(R"({"op":"ads","mode":"fill","loadSeconds":0,"next":"user"})");
                   t.AdReady();
                 },
                 {{"btRotate", {"LHome", "PopupController", "popupShop"}},
                  {"btWatchAds", {"LHome", "PopupController", "popupShop", "HouseVideo"}},
                  {"back", {"LHome", "PopupController", "popupShop", "HouseVideo"}},
                  {"btCloseVideo", {"LHome", "PopupController", "popupShop"}},
                  {"back", kHome}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
