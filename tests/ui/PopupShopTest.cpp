// The rotator popup: a rewarded view earns one rotator saved with its view record at once,
// a skipped or failed view earns nothing, 15 views a day, and closing over the game-over popup.
#include "RotatorPopupsFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"
#include "ui/LHome.h"
#include "ui/PopupController.h"
#include "ui/PopupPause.h"
#include "ui/UIController.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

class PopupShopTest : public RotatorPopupsFixture {
 protected:
  void OpenFromPause() {
    SetClock("2027-01-01T09:00:00Z");
    AdReady();
    Press("btPause");
    Press("btRotate");
    ASSERT_TRUE(Shown("popupShop"));
  }
};

TEST_F(PopupShopTest, AFinishedViewEarnsOneRotatorSavedWithItsRecordAtOnce) {
  OpenFromPause();
  const int before = GameController::NumRotate();
  EXPECT_EQ(Text("txCurRotator"), std::to_string(before));
  Gc()->ToggleRotate(false);
  Press("btWatchAds");
  EXPECT_EQ(engine::Time::timeScale, 0);
  WatchAndClose(5.5);
  EXPECT_EQ(Notice(), "You have received 1 block rotator");
  engine::Json disk = OnDisk();
  EXPECT_EQ(disk["num_rotate"], before + 1) << "saved in the frame the reward came";
  EXPECT_EQ(disk["CountViewAdsGetRotator"], 1);
  EXPECT_EQ(disk["CountViewAdsGetRotatorDay"], "2027-01-01");
  H().Frames(1);
  EXPECT_EQ(Text("txCurRotator"), std::to_string(before + 1));
  EXPECT_EQ(UIController::Instance->HomePage->textNumberRotate->text, std::to_string(before + 1));
  EXPECT_TRUE(Gc()->isRotateOn) << "rotate mode comes on";
  EXPECT_EQ(engine::Time::timeScale, 1);
  // The watch button rests for 15 s after a rotator, counting down.
  EXPECT_EQ(Text("txTimeWatchAds"), "Available in 15s");
  EXPECT_FALSE(H().Click("btWatchAds"));
  H().Seconds(15.2);
  EXPECT_FALSE(Shown("txTimeWatchAds")) << Text("txTimeWatchAds");
  EXPECT_TRUE(H().Click("btWatchAds"));
}

// The one path of a rotator earned by video: the rotator, its view record and rotate mode go
// out in one save, and every label showing the count shows the new one in that frame.
TEST_F(PopupShopTest, AVideoRotatorIsSavedOnceAndShownOnEveryLabel) {
  SetClock("2027-01-01T09:00:00Z");
  AdReady();
  Press("BtnRotateOn");  // rotate mode off: the grant turns it on
  Press("btPause");
  Press("btRotate");
  const int before = GameController::NumRotate();
  Press("btWatchAds");
  ASSERT_TRUE(Shown("HouseVideo"));
  H().Frames(330);  // the countdown to the reward runs out
  const fs::path file = fs::path(H().ProfileDir()) / "settings.json";
  const std::string beforeGrant = FileText(file);
  Press("btCloseVideo");
  engine::Json disk = OnDisk();
  EXPECT_EQ(disk["num_rotate"], before + 1);
  EXPECT_EQ(disk["IsRotateOn"], 1);
  EXPECT_EQ(disk["CountViewAdsGetRotator"], 1);
  EXPECT_EQ(disk["stat_rotators_video"], 1);
  EXPECT_EQ(FileText(file.string() + ".prev"), beforeGrant)
      << "the copy before the grant is the one save replaced";

  const std::string now = std::to_string(before + 1);
  auto* popups = UIController::Instance->Popup;
  EXPECT_EQ(Text("txCurRotator"), now);
  EXPECT_EQ(UIController::Instance->HomePage->textNumberRotate->text, now);
  EXPECT_EQ(popups->popupPause->txRotate->text, now) << "the pause popup under the rotator popup";
  EXPECT_EQ(Gc()->_txtNumberRotateOn->text, now);
  EXPECT_EQ(Gc()->_txtNumberRotateOff->text, now);
  EXPECT_TRUE(Gc()->isRotateOn);
}

// Rotators at their bound: one more earned keeps the bound, never a count read as damaged.
TEST_F(PopupShopTest, AVideoRotatorAtTheBoundKeepsTheBound) {
  engine::Harness::Options o;
  o.settings.emplace("num_rotate", StoredKeys::kMostRotators);
  Boot(o);
  OpenFromPause();
  Press("btWatchAds");
  WatchAndClose(5.5);
  EXPECT_EQ(OnDisk()["num_rotate"], StoredKeys::kMostRotators);
  EXPECT_EQ(GameController::NumRotate(), StoredKeys::kMostRotators);
  EXPECT_EQ(Text("txCurRotator"), std::to_string(StoredKeys::kMostRotators));
}

struct NoRewardCase {
  const char* name;
  const char* mode;  // the house video's loads
  double closeAfter;
  const char* notice;
};

class PopupShopNoReward : public PopupShopTest, public ::testing::WithParamInterface<NoRewardCase> {};

TEST_P(PopupShopNoReward, LeavesTheCountsAndThePopupAsTheyWere) {
  const NoRewardCase& c = GetParam();
  if (std::string(c.mode) == "nofill") {
    // The ad loaded at start is used up, and every load after it finds no fill.
    Video()->SetMode(HouseVideoService::Mode::NoFill);
    Video()->SetNext(HouseVideoService::Next::Skip);
    AdmobController::Instance->ShowRewardedVideoAd(nullptr);
    H().Frames(120);
    ASSERT_STREQ(AdmobController::Instance->StateName(), "Empty");
    Press("btPause");
    Press("btRotate");
  } else {
    OpenFromPause();
  }
  const int before = GameController::NumRotate();
  Press("btWatchAds");
  if (c.closeAfter > 0) WatchAndClose(c.closeAfter);
  H().Frames(2);
  EXPECT_EQ(GameController::NumRotate(), before);
  EXPECT_EQ(Settings::GetInt("CountViewAdsGetRotator", 0), 0);
  EXPECT_EQ(Notice(), c.notice);
  EXPECT_TRUE(Shown("popupShop"));
  EXPECT_TRUE(H().Click("btWatchAds")) << "the button stays usable";
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupShopNoReward,
                         ::testing::Values(NoRewardCase{"Skipped", "fill", 2.0, ""},
                                           NoRewardCase{"Failed", "nofill", 0, "Ads is loading..."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupShopTest, FifteenViewsADayThenTheLimitAndNoAdAsked) {
  OpenFromPause();
  Settings::SetInt("CountViewAdsGetRotator", 14);
  Settings::SetString("CountViewAdsGetRotatorDay", "2027-01-01");
  const int before = GameController::NumRotate();
  Press("btWatchAds");
  WatchAndClose(5.5);
  EXPECT_EQ(GameController::NumRotate(), before + 1);
  EXPECT_EQ(Settings::GetInt("CountViewAdsGetRotator"), 15);
  H().Seconds(15.5);
  AdReady();
  const int loads = Video()->LoadsRequested();
  Press("btWatchAds");
  EXPECT_EQ(Notice(), "No More Ads Available Today.\nPlease Come Back Tomorrow!");
  EXPECT_FALSE(Shown("HouseVideo"));
  EXPECT_EQ(Video()->LoadsRequested(), loads);
  // A new local date starts the count again.
  SetClock("2027-01-02T00:30:00Z");
  Press("btWatchAds");
  EXPECT_TRUE(Shown("HouseVideo"));
}

TEST_F(PopupShopTest, TwoTapsInOneFrameAskForOneVideoAndGrantOnce) {
  OpenFromPause();
  const int before = GameController::NumRotate();
  auto* watch = FindShown("btWatchAds")->GetComponent<engine::Button>();
  watch->Click();
  watch->Click();
  H().Frames(1);
  WatchAndClose(5.5);
  H().Frames(2);
  EXPECT_EQ(GameController::NumRotate(), before + 1);
  EXPECT_EQ(Settings::GetInt("CountViewAdsGetRotator"), 1);
}

TEST_F(PopupShopTest, ClosingOverTheGameOverPopupLeavesItOpen) {
  Settings::SetInt("best_score", 50);
  SetUpLastMove();
  PlayLastMove(1);
  H().Seconds(4);
  ASSERT_TRUE(Shown("popupGameOver"));
  Press("btRotate");
  ASSERT_TRUE(Shown("popupShop"));
  Press("btClose");
  EXPECT_FALSE(Shown("popupShop"));
  EXPECT_TRUE(Shown("popupGameOver"));
  EXPECT_TRUE(Shown("PopupController"));
}

TEST_F(PopupShopTest, TheRotateButtonWithNoneLeftOpensIt) {
  StartDealt();
  GameController::SetNumRotate(0);
  Gc()->ToggleRotate(false);
  H().Frames(2);
  Press("BtnRotateOff");
  EXPECT_TRUE(Shown("popupShop"));
  EXPECT_EQ(Text("txCurRotator"), "0");
  H().Back();
  H().Frames(2);
  EXPECT_FALSE(Shown("popupShop"));
  EXPECT_FALSE(Shown("PopupController"));
}
