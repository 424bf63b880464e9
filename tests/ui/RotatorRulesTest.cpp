// The rotator economy's rules apart from the popups: the daily gift's days, the daily view
// limit, the one-step grant and the market address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Automation.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"
#include "services/GameClock.h"
#include "ui/DailyGiftCalendar.h"
#include "ui/MarketAddress.h"
#include "ui/RotatorGrant.h"
#include "ui/RotatorViewLimit.h"

using engine::Settings;

namespace {

// Checks the daily gift first as a pure decision over a table of dates, then through a booted game
// whose clock is moved by automation requests and whose records are put straight into the
// settings. The error log is part of the outcome there: a broken record has to be reported as well
// as survived. Market addresses need no game and are built directly.
struct GiftCase {
  const char* name;
  int stored;
  const char* lastClaim;  // "" never claimed
  const char* today;
  GiftDay expected;
};

class GiftDayTest : public ::testing::TestWithParam<GiftCase> {};

TEST_P(GiftDayTest, Decides) {
  const GiftCase& c = GetParam();
  auto last = ParseIsoDate(c.lastClaim);
  // An empty lastClaim gives no date; the 0 passed then is a filler, marked as such by the
  // has_value flag. The 7 is the number of gift cells.
  GiftDay got = DailyGiftCalendar::Decide(c.stored, last.value_or(0), last.has_value(), *ParseIsoDate(c.today), 7);
  EXPECT_EQ(got.index, c.expected.index);
  EXPECT_EQ(got.due, c.expected.due);
}

// With 7 cells, one day after index 2 gives 3 and one day after index 6 wraps to 0. A two-day step
// starts again at 0, while 28 February 2027 to 1 March counts as one day. A date earlier than the
// last claim keeps the index and is not due, so setting the clock back earns no gift.
INSTANTIATE_TEST_SUITE_P(Days, GiftDayTest,
                         ::testing::Values(GiftCase{"NeverClaimed", 0, "", "2027-01-01", {0, true}},
                                           GiftCase{"SameDay", 2, "2027-01-01", "2027-01-01", {2, false}},
                                           GiftCase{"NextDay", 2, "2027-01-01", "2027-01-02", {3, true}},
                                           GiftCase{"NextDayOverAMonthEnd", 0, "2027-02-28", "2027-03-01", {1, true}},
                                           GiftCase{"GapStartsAgain", 4, "2027-01-01", "2027-01-03", {0, true}},
                                           GiftCase{"WrapsAfterTheLast", 6, "2027-01-01", "2027-01-02", {0, true}},
                                           GiftCase{"ClockSetBack", 3, "2027-01-05", "2027-01-04", {3, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored values through the settings and the game clock of a booted game.
class RotatorRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    harness_ = std::make_unique<engine::Harness>();
    ASSERT_TRUE(harness_->Ok());
    session_ = std::make_unique<AutomationSession>(*harness_);
  }
  // The instant is UTC and the offset is in minutes; the local date follows from their sum. A
  // failed assertion here leaves only this helper, and the test carries on.
  void Clock(const char* now, int offset) {
    auto a = session_->Handle({{"op", "clock"}, {"now", now}, {"utcOffsetMinutes", offset}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
  }
  std::string SavedFile() {
    std::ifstream in(std::filesystem::path(harness_->ProfileDir()) / "settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::unique_ptr<engine::Harness> harness_;
  // Declared after harness_ so that it is destroyed first, while the harness it was built on still
  // exists.
  std::unique_ptr<AutomationSession> session_;
};

TEST_F(RotatorRulesTest, GiftDayFollowsTheLocalDateAcrossAZoneChange) {
  Settings::SetInt(DailyGiftCalendar::KEY_INDEX, 1);
  Settings::SetString(DailyGiftCalendar::KEY_LAST_DAY, "2027-01-01");
  // 23:30 plus 60 minutes is 00:30 on the 2nd, one day after the claim. Below, 03:00 minus 300
  // minutes is 22:00 on the 1st, the claim's own date.
  Clock("2027-01-01T23:30:00Z", 60);  // already the 2nd where the player is
  EXPECT_EQ(DailyGiftCalendar::Today(7).index, 2);
  EXPECT_TRUE(DailyGiftCalendar::Today(7).due);
  Clock("2027-01-02T03:00:00Z", -300);  // flown west: still the 1st there
  EXPECT_FALSE(DailyGiftCalendar::Today(7).due);

  DailyGiftCalendar::WriteClaim(1);
  EXPECT_EQ(Settings::GetString(DailyGiftCalendar::KEY_LAST_DAY), "2027-01-01") << "the local date, ISO";
  EXPECT_EQ(Settings::GetInt(DailyGiftCalendar::KEY_CLAIMED), 1);
  EXPECT_EQ(engine::Log::CountErrors(), 0);
}

TEST_F(RotatorRulesTest, BrokenGiftRecordsAreLoggedAndStartAtTheFirstCell) {
  Clock("2027-01-02T10:00:00Z", 0);
  Settings::SetInt(DailyGiftCalendar::KEY_INDEX, 9);
  Settings::SetString(DailyGiftCalendar::KEY_LAST_DAY, "2027-01-01");
  GiftDay d = DailyGiftCalendar::Today(7);
  EXPECT_EQ(d.index, 1) << "an index out of range is taken as 0, then the day goes on";
  EXPECT_EQ(engine::Log::CountErrors(), 1);
  // The index is valid this time and the date is the broken part. It counts as never claimed,
  // which is why the stored 3 gives way to 0, and its error adds to the earlier one.
  Settings::SetInt(DailyGiftCalendar::KEY_INDEX, 3);
  Settings::SetString(DailyGiftCalendar::KEY_LAST_DAY, "1/1/2027");
  d = DailyGiftCalendar::Today(7);
  EXPECT_EQ(d.index, 0);
  EXPECT_TRUE(d.due);
  EXPECT_EQ(engine::Log::CountErrors(), 2);
}

TEST_F(RotatorRulesTest, ViewLimitCountsFifteenPerLocalDate) {
  Clock("2027-01-01T21:00:00Z", 120);  // 23:00 local
  Settings::SetInt(RotatorViewLimit::KEY_COUNT, 14);
  Settings::SetString(RotatorViewLimit::KEY_DAY, "2027-01-01");
  auto c = RotatorViewLimit::Today();
  EXPECT_EQ(c.views, 14);
  EXPECT_FALSE(RotatorViewLimit::Reached(c)) << "the 15th view is granted";
  RotatorViewLimit::WriteView(c);
  EXPECT_EQ(Settings::GetInt(RotatorViewLimit::KEY_COUNT), 15);
  EXPECT_TRUE(RotatorViewLimit::Reached(RotatorViewLimit::Today()));

  Clock("2027-01-01T22:30:00Z", 120);  // past midnight local: a new date
  EXPECT_EQ(RotatorViewLimit::Today().views, 0);
  // c still holds the 14 views read for the 1st. The write goes by the clock's present date, so
  // the count becomes 1 for the 2nd and not 15.
  RotatorViewLimit::WriteView(c);  // a view tapped before midnight, ended after it
  EXPECT_EQ(Settings::GetInt(RotatorViewLimit::KEY_COUNT), 1);
  EXPECT_EQ(Settings::GetString(RotatorViewLimit::KEY_DAY), "2027-01-02");

  Settings::SetString(RotatorViewLimit::KEY_DAY, "yesterday");
  EXPECT_EQ(RotatorViewLimit::Today().views, 0);
  EXPECT_EQ(engine::Log::CountErrors(), 1);
}

TEST_F(RotatorRulesTest, AGrantIsOnDiskWithItsRecordAtOnce) {
  Settings::SetInt("num_rotate", 4);
  Settings::Save();
  // The file is read right after this with no Save in between, so Grant itself must have written
  // both the 4 + 3 rotators and the claim.
  ASSERT_TRUE(RotatorGrant::Grant(3, [] { DailyGiftCalendar::WriteClaim(2); }));
  engine::Json disk;
  ASSERT_TRUE(engine::ParseJson(SavedFile(), disk));
  EXPECT_EQ(disk["num_rotate"], 7);
  EXPECT_EQ(disk["DailyGiftIndex"], 2);
  EXPECT_EQ(disk["IsClaimedGift"], 1);
  EXPECT_TRUE(disk["LastDayClaimedGift"].is_string());
}

TEST(MarketAddressTest, OnlyAnHttpsPrefixAndAnEncodedId) {
  EXPECT_EQ(MarketAddress::Build("https://apps.example.com/details?id=", "com.studio.blockpuzzle"),
            "https://apps.example.com/details?id=com.studio.blockpuzzle");
  EXPECT_EQ(MarketAddress::Build("https://apps.example.com/details?id=", "a b&c=d/../#x"),
            "https://apps.example.com/details?id=a%20b%26c%3Dd%2F..%2F%23x");
  // This test has no fixture to empty the log, and the count below expects one error for each of
  // the five refused prefixes.
  engine::Log::Clear();
  for (const char* bad : {"http://apps.example.com/?id=", "javascript:alert(1)//", "file:///etc/", "https://", ""})
    EXPECT_EQ(MarketAddress::Build(bad, "com.studio.blockpuzzle"), "") << bad;
  EXPECT_EQ(engine::Log::CountErrors(), 5);
}

}  // namespace
