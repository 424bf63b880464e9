// The rating prompt: five stars lit on open, a star lights those up to it, OK remembers the
// rating and opens the market page only at five stars; Not now and the back key store nothing.
#include "RotatorPopupsFixture.h"
#include "scene/GameStateReport.h"
#include "engine/settings/Settings.h"

using engine::Settings;

class PopupRateTest : public RotatorPopupsFixture {
 protected:
  void OpenFromHome() {
    Press("btPause");
    Press("btMenu");
    H().Frames(2);
    Events();
    Press("btRate");
    ASSERT_TRUE(Shown("popupRate"));
  }
  int Lit() { return DescribeGameState().value("stars", -1); }
};

struct RateCase {
  const char* name;
  int star;  // the star tapped (1-5), 0 for none
  int rated;
  bool opens;
};

class PopupRateOk : public PopupRateTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PopupRateOk, RemembersTheRatingAndOpensThePageOnlyAtFive) {
  const RateCase& c = GetParam();
  OpenFromHome();
  EXPECT_EQ(Lit(), 5);
  EXPECT_EQ(Events(), std::vector<std::string>{"OpenRate"});
  if (c.star) Press("btStar" + std::to_string(c.star));
  EXPECT_EQ(Lit(), c.rated);
  Press("btOk");
  EXPECT_EQ(Settings::GetInt("IsCompletedRate"), 1);
  EXPECT_EQ(OnDisk()["IsCompletedRate"], 1);
  EXPECT_EQ(Notice(), "Thanks for rating!");
  EXPECT_EQ(Events(), std::vector<std::string>{"Rate " + std::to_string(c.rated)});
  EXPECT_FALSE(Shown("popupRate"));
  std::vector<std::string> expected;
  if (c.opens) expected.push_back("https://apps.example.com/details?id=com.studio.blockpuzzle");
  EXPECT_EQ(H().OpenedUrls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Stars, PopupRateOk,
                         ::testing::Values(RateCase{"Untouched", 0, 5, true}, RateCase{"One", 1, 1, false},
                                           RateCase{"Two", 2, 2, false}, RateCase{"Four", 4, 4, false},
                                           RateCase{"FiveAgain", 5, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupRateTest, NotNowAndTheBackKeyStoreNothing) {
  OpenFromHome();
  Press("btStar3");
  H().Back();
  H().Frames(2);
  EXPECT_TRUE(Shown("popupRate")) << "the back key does nothing over the prompt";
  Press("btNotNow");
  EXPECT_FALSE(Shown("popupRate"));
  EXPECT_FALSE(Settings::HasKey("IsCompletedRate"));
  EXPECT_TRUE(H().OpenedUrls().empty());
  Press("btRate");
  EXPECT_EQ(Lit(), 5) << "each opening starts at five stars";
}
