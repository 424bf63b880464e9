// Rewarded video through the house video: the load chain, one answer per request, time
// frozen while it shows, the close button, the watchdog and scene reloads.
#include <optional>

#include "ServicesFixture.h"
#include "board/Block.h"
#include "board/GameController.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"

using engine::Time;
using nlohmann::json;

namespace {
// Counts calls apart from the last result, so a second answer to the same request shows up even
// when both results are equal. Callback() captures this object by address, so an Answers must stay
// in place for as long as its request may still be answered.
struct Answers {
  int calls = 0;
  std::optional<ShowResult> last;
  std::function<void(ShowResult)> Callback() {
    return [this](ShowResult r) {
      ++calls;
      last = r;
    };
  }
};
}  // namespace

class RewardedVideoTest : public ServicesFixture {
 protected:
  // Waits in two steps, at 60 frames to the second. The ad gets up to 120 frames (2 s) to become
  // ready, then the first piece gets up to 420 frames (7 s), which leaves room for the 5 s the
  // home screen waits. Tests that touch a piece or show an ad at once depend on both.
  void BootReady() {
    Boot();
    ASSERT_TRUE(FramesUntil([&] { return AdState() == "Ready"; }, 120));
    // The home screen starts the first game by itself after its 5 s.
    ASSERT_TRUE(FramesUntil([&] { return GameController::Instance->BlockInSlot(0) != nullptr; }, 7 * 60));
    H().Frames(30);  // the pieces slide into their slots
  }
  // A missing node or label reads as an empty string, so a comparison fails with a readable
  // message instead of dereferencing null.
  std::string Countdown() {
    engine::Node* n = H().Find("Countdown");
    auto* label = n ? n->GetComponent<engine::TextLabel>() : nullptr;
    return label ? label->text : "";
  }
  // Asks for the state in the hierarchy, so a panel under an inactive parent counts as hidden, as
  // does one that is not found.
  bool PanelShown() {
    engine::Node* n = H().Find("HouseVideo");
    return n && n->ActiveInHierarchy();
  }
};

TEST_F(RewardedVideoTest, NothingReadyAnswersFailedAtOnceWithoutASecondLoad) {
  Boot();
  // Five seconds is far longer than the few frames this test runs, so the first load stays in
  // flight throughout.
  Op({{"op", "ads"}, {"loadSeconds", 5}});
  H().Frames(2);
  ASSERT_EQ(AdState(), "Loading");
  ASSERT_EQ(Video()->LoadsRequested(), 1);

  Answers a;
  Ads()->ShowRewardedVideoAd(a.Callback());
  EXPECT_EQ(a.calls, 1) << "answered before the call returns";
  EXPECT_EQ(a.last, ShowResult::Failed);
  EXPECT_EQ(LogCount("notice: Ads is loading..."), 1);
  EXPECT_EQ(Video()->LoadsRequested(), 1) << "the load in flight is not doubled";
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Time::timeScale, 1);
  Ads()->ShowRewardedVideoAd(nullptr);  // an empty callback is never called
  H().Frames(1);
  // Also proves that the first caller is not answered a second time.
  EXPECT_EQ(a.calls, 1);
}

TEST_F(RewardedVideoTest, ThreeFailedLoadsThenSilenceUntilTheNextShow) {
  Boot();
  Op({{"op", "ads"}, {"mode", "nofill"}, {"loadSeconds", 0.2}});
  H().Frames(120);
  EXPECT_EQ(Video()->LoadsRequested(), 3) << "the first load and two retries";
  EXPECT_EQ(LogCount("RequestRewardBasedVideo"), 3);
  EXPECT_EQ(LogCount("Load Reward Ads Failed: \"No fill\""), 3);
  EXPECT_EQ(AdState(), "Empty");
  // Ten more seconds, so a retry that was merely delayed would be caught.
  H().Frames(600);
  EXPECT_EQ(Video()->LoadsRequested(), 3) << "loading rests once the retries are used up";

  Answers a;
  Ads()->ShowRewardedVideoAd(a.Callback());
  EXPECT_EQ(a.last, ShowResult::Failed);
  H().Frames(120);
  // The show request itself fails, but it starts loading again with the retries restored: 3
  // earlier loads plus 3 new ones make 6.
  EXPECT_EQ(Video()->LoadsRequested(), 6) << "a show request opens a fresh chain of three";

  // With fill back, a show from Empty starts exactly one load, which is then ready.
  Op({{"op", "ads"}, {"mode", "fill"}});
  Answers b;
  Ads()->ShowRewardedVideoAd(b.Callback());
  EXPECT_EQ(b.last, ShowResult::Failed);
  H().Frames(60);
  EXPECT_EQ(Video()->LoadsRequested(), 7);
  EXPECT_EQ(AdState(), "Ready");
}

// Fail-N: two failures then a fill, within one chain.
TEST_F(RewardedVideoTest, FailingLoadsRecoverWithinTheRetryBound) {
  Boot();
  Op({{"op", "ads"}, {"mode", "fail"}, {"count", 2}, {"loadSeconds", 0.1}});
  ASSERT_TRUE(FramesUntil([&] { return AdState() == "Ready"; }, 120));
  // Loads 1 and 2 fail and load 3 fills, which is the last attempt the chain allows.
  EXPECT_EQ(Video()->LoadsRequested(), 3);
  // Success leaves the retry counter at 0 even though two loads failed on the way.
  EXPECT_EQ(Ads()->tryLoadVideoCount, 0);
}

struct CloseCase {
  const char* name;
  int secondsSetting;  // 0: not set
  double closeAfter;   // real seconds of showing before the close is pressed
  ShowResult expected;
};

class RewardedVideoCloseTest : public RewardedVideoTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RewardedVideoCloseTest, CloseAnswersOnceWithGameTimeFrozenMeanwhile) {
  const CloseCase& c = GetParam();
  BootReady();
  // Written after the ad is ready, yet the countdown below must follow it, so the length has to be
  // read when the showing starts and not when the ad loads.
  if (c.secondsSetting) engine::Settings::SetInt(HouseVideoService::kSecondsSetting, c.secondsSetting);
  bool delayFired = false;
  // A probe for frozen time: 0.5 s of game time, started right before the show, so nearly all of
  // it is still pending when the freeze begins.
  engine::Extensions::StartDelayAction(GameController::Instance->GetNode(), 0.5f, [&] { delayFired = true; });

  Answers a;
  Ads()->ShowRewardedVideoAd(a.Callback());
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(Time::timeScale, 0);
  H().Frames(1);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(AdState(), "Showing");
  // Only 1 to 60 is accepted. A setting of 2 gives 2, while 0 (not set) and -3 both give 5.
  const int shown = c.secondsSetting >= 1 && c.secondsSetting <= 60 ? c.secondsSetting : 5;
  EXPECT_EQ(Countdown(), "Reward in " + std::to_string(shown) + " s");

  // The board under the panel takes no touch.
  Block* piece = GameController::Instance->BlockInSlot(0);
  ASSERT_NE(piece, nullptr);
  engine::Vec3 at = piece->GetNode()->Position();
  H().PointerDown({at.x, at.y});
  H().Frames(3);
  EXPECT_EQ(GameController::Instance->_curBlock, nullptr);
  H().PointerUp({at.x, at.y});

  // The 4 frames taken off are the 1 and the 3 already run since the show. For closeAfter 2.0 that
  // is 120 - 4 = 116, so the close is pressed at frame 120 of the showing.
  H().Frames(static_cast<int>(c.closeAfter * 60) - 4);
  EXPECT_FALSE(delayFired) << "game delays stand still while the video shows";
  EXPECT_EQ(a.calls, 0);
  ASSERT_TRUE(H().Click("btCloseVideo"));
  H().Frames(2);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.last, c.expected);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(Ads()->isAdRewarded) << "the next showing starts unrewarded";
  EXPECT_EQ(AdState(), "Loading") << "the next ad is asked for at once";
  // With the 2 frames after the click this makes 42 frames, or 0.7 s: enough for the 0.5 s delay
  // to run out and for the next ad to load.
  H().Frames(40);
  EXPECT_TRUE(delayFired);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(AdState(), "Ready");
}

// Each case sits on a chosen side of its countdown: 2.0 is under 5, 5.5 is over 5, and 2.5 is over
// the set 2. The 4.0 of the bad setting is still under 5, so Skipped shows that the default length
// was used.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideoCloseTest,
                         ::testing::Values(CloseCase{"Early", 0, 2.0, ShowResult::Skipped},
                                           CloseCase{"Late", 0, 5.5, ShowResult::Finished},
                                           CloseCase{"ShortSetting", 2, 2.5, ShowResult::Finished},
                                           CloseCase{"BadSettingKeepsFive", -3, 4.0, ShowResult::Skipped}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideoTest, ASecondShowWhileOneIsOnScreenAnswersFailedAndChangesNothing) {
  BootReady();
  Answers first, second;
  Ads()->ShowRewardedVideoAd(first.Callback());
  H().Frames(10);
  Ads()->ShowRewardedVideoAd(second.Callback());
  EXPECT_EQ(second.last, ShowResult::Failed);
  // The refusal while another video shows is silent; the loading notice belongs to the case where
  // no ad is ready.
  EXPECT_EQ(LogCount("notice: Ads is loading..."), 0);
  EXPECT_EQ(AdState(), "Showing");
  EXPECT_EQ(Time::timeScale, 0);
  // With the 10 frames before, 340 frames or about 5.7 s have passed, beyond the 5 s countdown, so
  // the first showing has earned its reward.
  H().Frames(330);
  ASSERT_TRUE(H().Click("btCloseVideo"));
  H().Frames(2);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.last, ShowResult::Finished) << "the first caller's showing went on unharmed";
  EXPECT_EQ(second.calls, 1);
}

TEST_F(RewardedVideoTest, SkipAndFinishModesEndTheShowingByThemselves) {
  BootReady();
  Op({{"op", "ads"}, {"next", "skip"}});
  Answers a;
  Ads()->ShowRewardedVideoAd(a.Callback());
  H().Frames(2);
  EXPECT_EQ(a.last, ShowResult::Skipped);
  // The second show needs a ready ad, otherwise it would be answered Failed before the finish mode
  // could matter.
  ASSERT_TRUE(FramesUntil([&] { return AdState() == "Ready"; }, 120));
  Op({{"op", "ads"}, {"next", "finish"}});
  Answers b;
  Ads()->ShowRewardedVideoAd(b.Callback());
  // The full 5 s countdown plus 2 frames for the answer; nothing presses the close button.
  H().Frames(5 * 60 + 2);
  EXPECT_EQ(b.last, ShowResult::Finished);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(RewardedVideoTest, ACloseThatNeverComesIsEndedByTheWatchdogAsSkipped) {
  BootReady();
  Op({{"op", "ads"}, {"next", "hang"}});
  Answers a;
  Ads()->ShowRewardedVideoAd(a.Callback());
  // Six seconds passes the 5 s countdown, so the reward is already earned when the close goes
  // missing.
  H().Frames(6 * 60);
  ASSERT_TRUE(H().Click("btCloseVideo"));  // the panel goes, its close is never reported
  H().Frames(60);
  EXPECT_EQ(a.calls, 0) << (a.last ? ShowResultName(*a.last) : "");
  EXPECT_EQ(Time::timeScale, 0);
  // Together 360 + 60 + 6720 = 7140 frames, or 119 s, just short of the limit; the next 120 frames
  // reach 121 s. Game time is at scale 0 all along, so the watchdog has to count real time.
  H().Frames(112 * 60);
  EXPECT_EQ(a.calls, 0) << "not before 120 s";
  H().Frames(2 * 60);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.last, ShowResult::Skipped) << "the reward the service reported is not trusted without a close";
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(LogCount("no close after 120 s"), 1);
  ASSERT_TRUE(FramesUntil([&] { return AdState() == "Ready"; }, 120));
}

TEST_F(RewardedVideoTest, AReloadKeepsTheReadyAdAndTheControllerItself) {
  BootReady();
  AdmobController* before = Ads();
  H().Reload();
  H().Frames(2);
  // The same pointer means the controller outlived the scene, and with it the ad it had loaded.
  EXPECT_EQ(Ads(), before);
  EXPECT_EQ(AdState(), "Ready");
  EXPECT_EQ(Video()->LoadsRequested(), 1) << "the copy made by the reload neither loads nor subscribes";
  Answers a;
  Ads()->ShowRewardedVideoAd(a.Callback());
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(AdState(), "Showing");
}

TEST_F(RewardedVideoTest, AReloadWhileShowingDropsTheOldSceneCallerAndRecovers) {
  BootReady();
  Answers a;
  Ads()->ShowRewardedVideoAd(a.Callback());
  H().Frames(30);
  H().Reload();
  H().Frames(30);
  EXPECT_TRUE(PanelShown()) << "the video stays on screen across the reload";
  // The frames since the show add up to 30 + 30 + 300 = 360, or 6 s, so the caller is dropped even
  // after a showing of full length.
  H().Frames(5 * 60);
  ASSERT_TRUE(H().Click("btCloseVideo"));
  H().Frames(2);
  EXPECT_EQ(a.calls, 0) << "the caller belonged to the scene that was reloaded";
  EXPECT_EQ(LogCount("dropped: the scene was reloaded"), 1);
  EXPECT_EQ(Time::timeScale, 1);
  ASSERT_TRUE(FramesUntil([&] { return AdState() == "Ready"; }, 120));
  Answers b;
  Ads()->ShowRewardedVideoAd(b.Callback());
  H().Frames(2);
  // Closed after 2 frames, far short of the countdown, hence Skipped.
  ASSERT_TRUE(H().Click("btCloseVideo"));
  H().Frames(2);
  EXPECT_EQ(b.last, ShowResult::Skipped) << "a caller of the current scene is answered";
}

TEST_F(RewardedVideoTest, StateReportsTheAdAndThePanel) {
  Boot();
  Op({{"op", "ads"}, {"loadSeconds", 0.5}});
  H().Frames(2);
  EXPECT_EQ(Op({{"op", "state"}})["ad"]["state"], "Loading");
  // 42 frames in all, or 0.7 s, which covers the 0.5 s load.
  H().Frames(40);
  EXPECT_EQ(Op({{"op", "state"}})["ad"]["state"], "Ready");
  json shown = Op({{"op", "ads"}, {"show", true}});
  // The request returns while the video is still on screen, so there is no result to report yet.
  EXPECT_TRUE(shown["answered"].is_null());
  H().Frames(1);
  json s = Op({{"op", "state"}});
  EXPECT_EQ(s["ad"]["state"], "Showing");
  EXPECT_EQ(s["timeScale"], 0.0);
  EXPECT_NE(std::find(s["visible"].begin(), s["visible"].end(), "HouseVideo"), s["visible"].end());
  // Goes to the session directly because Op() records a test failure for any answer that is not
  // ok.
  json bad = session_->Handle({{"op", "ads"}, {"mode", "sometimes"}});
  EXPECT_FALSE(bad["ok"].get<bool>());
}
