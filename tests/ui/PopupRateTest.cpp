// The rating prompt: five stars lit on open, a star lights those up to it, OK remembers the
// rating and opens the market page only at five stars; Not now and the back key store nothing.
#include <unistd.h>

#include "RotatorPopupsFixture.h"
#include "engine/core/Log.h"
#include "scene/GameStateReport.h"
#include "engine/settings/Settings.h"

using engine::Settings;

// Walks from a running game to the home screen's rating prompt by real presses, then checks what
// each way out leaves behind: the stored flag, the notice, the events and the addresses opened.
// The base fixture holds the way in and the count of lit stars. One table of cases varies the star
// tapped; another varies store.json, which has to be in place before the boot.
class PopupRateTest : public RotatorPopupsFixture {
 protected:
  void OpenFromHome() {
    Press("btPause");
    Press("btMenu");
    H().Frames(2);
    // Drops the events gathered on the way here, so the next call returns just what opening the
    // prompt adds.
    Events();
    Press("btRate");
    ASSERT_TRUE(Shown("popupRate"));
  }
  // A report without "stars" gives -1, which matches no real rating.
  int Lit() { return DescribeGameState().value("stars", -1); }
};

struct RateCase {
  const char* name;
  int star;  // the star tapped (1-5), 0 for none
  // The stars expected lit and reported; equal to star, but 5 when star is 0, since the prompt
  // opens with all five lit.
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
  // Stays empty below five stars, so the comparison also fails if a page opens when none should.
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
  // Leaves three stars lit, so that finding five after reopening proves the choice was reset.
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

// The market page's prefix is content: store.json sets it, and only an https address opens.
struct StoreCase {
  const char* name;
  const char* json;   // store.json as shipped in the content folder
  const char* opens;  // the address a five-star rating opens, "" for none
  const char* error;  // a fragment of the one error logged, "" for none
};

class PopupRateStore : public PopupRateTest, public ::testing::WithParamInterface<StoreCase> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("bp_store_" + std::to_string(::getpid()) + "_" + GetParam().name);
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(BP_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the replaced file is complete
    // before Boot runs.
    std::ofstream(dir_ / "store.json") << GetParam().json;
    engine::Harness::Options options;
    options.contentDir = dir_.string();
    Boot(options);
  }
  void TearDown() override {
    // The fixture's own teardown goes first; the content folder it was booted on is deleted after
    // that.
    PopupRateTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_P(PopupRateStore, FiveStarsOpenTheConfiguredHttpsPageOnly) {
  const StoreCase& c = GetParam();
  OpenFromHome();
  Press("btOk");
  std::vector<std::string> expected;
  if (*c.opens) expected.push_back(c.opens);
  EXPECT_EQ(H().OpenedUrls(), expected);
  int errors = 0;
  // The check for an empty fragment matters because find("") matches every line: without it,
  // OwnPage would count any logged error.
  for (auto& line : engine::Log::Lines())
    if (line.level == engine::LogLevel::Error && *c.error && line.text.find(c.error) != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, *c.error ? 1 : 0);
  EXPECT_EQ(Notice(), "Thanks for rating!") << "the rating itself still counts";
}

// An accepted prefix is followed directly by the app id, as OwnPage shows; the names also end up
// in test and folder names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, PopupRateStore,
    ::testing::Values(StoreCase{"OwnPage", R"({"marketPagePrefix": "https://market.studio.test/app/"})",
                                "https://market.studio.test/app/com.studio.blockpuzzle", ""},
                      StoreCase{"PlainHttp", R"({"marketPagePrefix": "http://market.studio.test/app/"})", "",
                                "is not an https address"},
                      StoreCase{"Script", R"({"marketPagePrefix": "javascript:alert(1)//"})", "",
                                "is not an https address"},
                      StoreCase{"NoKey", R"({"other": 1})", "", "no \"marketPagePrefix\" text"},
                      StoreCase{"NotJson", "market", "", "no \"marketPagePrefix\" text"}),
    [](const auto& info) { return std::string(info.param.name); });
