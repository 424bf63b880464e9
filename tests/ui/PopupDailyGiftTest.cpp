// The daily gift on the home screen: when it opens, its cells, claims single and doubled,
// each saved with its record at once, and the back key that grants nothing.
#include "RotatorPopupsFixture.h"
#include "scene/GameStateReport.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"

using engine::Settings;

class PopupDailyGiftTest : public RotatorPopupsFixture {
 protected:
  // A launch on the home screen of a player past the tutorial, with these stored claims, at
  // this local time; it runs to the end of the home screen's 5 s.
  void Launch(const char* now, int storedIndex, const char* lastClaim, int offset = 0) {
    offerDailyGift_ = true;
    Boot({}, false);
    SetClock(now, offset);
    GameController::SetNumberTutorial(1);
    Settings::SetInt("num_rotate", 4);
    if (storedIndex >= 0) Settings::SetInt("DailyGiftIndex", storedIndex);
    if (*lastClaim) Settings::SetString("LastDayClaimedGift", lastClaim);
    H().Seconds(5.2);
  }
  engine::Json Cells() { return DescribeGameState()["gift"]["cells"]; }
};

TEST_F(PopupDailyGiftTest, TheFirstGiftOpensOnHomeAndAClaimIsSavedThenPlayStarts) {
  Launch("2027-01-01T09:00:00Z", -1, "");
  ASSERT_TRUE(Shown("popupDailyGift"));
  EXPECT_FALSE(Gc()->IsPlaying) << "the automatic start waits for the claim";
  engine::Json cells = Cells();
  ASSERT_EQ(cells.size(), 7u);
  const char* values[] = {"x1", "x1", "x2", "x2", "x3", "x3", "x5"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(cells[i]["day"], i == 0 ? std::string("Today") : "Day " + std::to_string(i + 1));
    EXPECT_EQ(cells[i]["quantity"], values[i]);
    EXPECT_FALSE(cells[i]["received"].get<bool>());
  }
  Press("btClaimX1");
  EXPECT_EQ(Notice(), "You've received 1 block rotator") << "one rotator is singular";
  engine::Json disk = OnDisk();
  EXPECT_EQ(disk["num_rotate"], 5);
  EXPECT_EQ(disk["LastDayClaimedGift"], "2027-01-01");
  EXPECT_EQ(disk["IsClaimedGift"], 1);
  EXPECT_EQ(disk["DailyGiftIndex"], 0);
  H().Seconds(1);
  EXPECT_FALSE(Shown("popupDailyGift"));
  EXPECT_TRUE(Gc()->IsPlaying) << "the claim goes on to the automatic start";
  EXPECT_EQ(Text("Count"), "5");
}

TEST_F(PopupDailyGiftTest, TheNextDayAfterAFinishedVideoGrantsDouble) {
  Launch("2027-01-05T07:00:00Z", 3, "2027-01-04");
  ASSERT_TRUE(Shown("popupDailyGift"));
  engine::Json cells = Cells();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(cells[i]["received"].get<bool>()) << i;
  EXPECT_EQ(cells[4]["day"], "Today");
  EXPECT_EQ(cells[3]["day"], "Day 4");
  AdReady();
  Press("btClaimX2");
  WatchAndClose(5.5);
  EXPECT_EQ(Notice(), "You've received 6 block rotators");
  EXPECT_EQ(OnDisk()["num_rotate"], 10);
  EXPECT_EQ(OnDisk()["DailyGiftIndex"], 4);
}

TEST_F(PopupDailyGiftTest, ASkippedVideoGrantsNothingAndBothButtonsStay) {
  Launch("2027-01-05T07:00:00Z", 0, "2027-01-04");
  AdReady();
  Press("btClaimX2");
  WatchAndClose(1.0);
  EXPECT_TRUE(Shown("popupDailyGift"));
  EXPECT_EQ(GameController::NumRotate(), 4);
  EXPECT_FALSE(Settings::HasKey("IsClaimedGift"));
  auto* x1 = FindShown("btClaimX1")->GetComponent<engine::Button>();
  x1->Click();
  x1->Click();  // a second tap in the same frame grants nothing more
  H().Frames(2);
  EXPECT_EQ(GameController::NumRotate(), 5) << "day 2 is worth 1";
}

TEST_F(PopupDailyGiftTest, TheBackKeyClosesItWithNothingGrantedOrStored) {
  Launch("2027-01-05T07:00:00Z", 2, "2027-01-04");
  ASSERT_TRUE(Shown("popupDailyGift"));
  H().Back();
  H().Frames(3);
  EXPECT_FALSE(Shown("popupDailyGift"));
  EXPECT_FALSE(Shown("PopupController"));
  EXPECT_EQ(GameController::NumRotate(), 4);
  EXPECT_EQ(Settings::GetString("LastDayClaimedGift"), "2027-01-04");
  EXPECT_EQ(Settings::GetInt("DailyGiftIndex"), 2);
  EXPECT_FALSE(Gc()->IsPlaying);
  EXPECT_TRUE(Shown("LHome"));
}

struct NoGiftCase {
  const char* name;
  const char* now;
  const char* lastClaim;
  int offset;
};

class PopupDailyGiftNone : public PopupDailyGiftTest, public ::testing::WithParamInterface<NoGiftCase> {};

TEST_P(PopupDailyGiftNone, NoGiftAndTheGameStartsByItself) {
  const NoGiftCase& c = GetParam();
  Launch(c.now, 1, c.lastClaim, c.offset);
  EXPECT_FALSE(Shown("popupDailyGift"));
  H().Seconds(1);
  EXPECT_TRUE(Gc()->IsPlaying);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupDailyGiftNone,
                         ::testing::Values(NoGiftCase{"ClaimedToday", "2027-01-04T20:00:00Z", "2027-01-04", 0},
                                           // 23:30 UTC is already the 5th at +60, still the 4th at -300.
                                           NoGiftCase{"WestOfMidnight", "2027-01-04T23:30:00Z", "2027-01-04", -300},
                                           NoGiftCase{"ClockSetBack", "2027-01-02T09:00:00Z", "2027-01-04", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupDailyGiftTest, MidnightEastOfUtcIsANewDay) {
  Launch("2027-01-04T23:30:00Z", 1, "2027-01-04", 60);
  ASSERT_TRUE(Shown("popupDailyGift"));
  EXPECT_EQ(Cells()[2]["day"], "Today");
}

// A gift due while an exit confirmation opened within the hold is up: the gift waits for the
// confirmation, so one Back closes the confirmation only and the gift then opens by itself.
TEST_F(PopupDailyGiftTest, AGiftDueWaitsForTheConfirmationOpenedDuringTheHold) {
  offerDailyGift_ = true;
  Boot({}, false);
  SetClock("2027-01-01T09:00:00Z", 0);
  GameController::SetNumberTutorial(1);
  H().Seconds(1);
  H().Back();
  H().Seconds(5.5);
  ASSERT_TRUE(Shown("popupConfirm"));
  EXPECT_FALSE(Shown("popupDailyGift"));
  H().Back();
  H().Frames(3);
  EXPECT_FALSE(Shown("popupConfirm"));
  EXPECT_TRUE(Shown("popupDailyGift"));
  EXPECT_FALSE(Gc()->IsPlaying);
  H().Back();
  H().Frames(2);
  EXPECT_FALSE(Shown("popupDailyGift"));
}
