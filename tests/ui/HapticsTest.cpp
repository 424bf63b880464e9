// Haptics through the headless backend's motor: a short buzz on a drop, a longer one on a
// clear and the longest at game over; the Settings switch turns them off and is stored; a
// device without a motor offers no switch and gets no calls.
#include "ScreensFixture.h"

#include "engine/settings/Settings.h"
#include "ui/Haptics.h"

using engine::Settings;

class HapticsTest : public ScreensFixture {
 protected:
  std::vector<int> Pulses() { return H().TakeVibrations(); }
  void OpenSettings() {
    Press("btPause");
    Press("btMenu");
    H().Frames(2);
    Press("btSetting");
  }
};

TEST_F(HapticsTest, ADropAClearAndAGameOverEachBuzz) {
  StartPlain();
  Pulses();
  Deal(TemplateOf({"#"}), 0);
  H().Frames(30);
  DragTo(0, 20);
  H().Seconds(0.6);
  EXPECT_EQ(Pulses(), std::vector<int>{Haptics::kDropMs}) << "a drop that clears nothing";

  FillRows({3}, {27});
  Deal(TemplateOf({"#"}), 0);
  H().Frames(30);
  DragTo(0, 27);
  H().Seconds(0.6);
  EXPECT_EQ(Pulses(), (std::vector<int>{Haptics::kDropMs, Haptics::kClearMs})) << "a drop that clears a row";

  SetUpLastMove();
  Pulses();
  PlayLastMove(10);
  EXPECT_EQ(Pulses(), (std::vector<int>{Haptics::kDropMs, Haptics::kGameOverMs}))
      << "the drop that ends the game";
}

TEST_F(HapticsTest, TheSwitchIsOnByDefaultAndOffIsStoredAndSilent) {
  OpenSettings();
  ASSERT_TRUE(Shown("btVibration"));
  auto* icon = FindShown("btVibration")->Find("Icon")->GetComponent<engine::SpriteRenderer>();
  EXPECT_FLOAT_EQ(icon->color.a, 1.0f) << "on by default";
  Press("btVibration");
  EXPECT_EQ(Settings::GetInt(Haptics::KEY_VIBRATION, -1), 0);
  EXPECT_LT(icon->color.a, 0.5f) << "off shows faded";
  Press("btContinue");
  StartPlain();
  Deal(TemplateOf({"#"}), 0);
  H().Frames(30);
  Pulses();
  DragTo(0, 20);
  H().Seconds(0.6);
  EXPECT_TRUE(Pulses().empty()) << "the switch is off";
}

class NoMotorTest : public ScreensFixture {
 protected:
  void SetUp() override {
    engine::Harness::Options options;
    options.canVibrate = false;
    Boot(options);
  }
};

TEST_F(NoMotorTest, NoSwitchAndNoCalls) {
  Press("btPause");
  Press("btMenu");
  H().Frames(2);
  Press("btSetting");
  EXPECT_TRUE(Shown("btMusic"));
  EXPECT_FALSE(Shown("btVibration"));
  Press("btContinue");
  StartPlain();
  Deal(TemplateOf({"#"}), 0);
  H().Frames(30);
  DragTo(0, 20);
  H().Seconds(0.6);
  EXPECT_TRUE(H().TakeVibrations().empty());
}
