// Analytics events, first-week retention on the game clock, and push arrivals in the log.
#include <filesystem>
#include <fstream>
#include <map>

#include "ServicesFixture.h"
#include "engine/settings/Settings.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/FirebaseTrackingController.h"

namespace fs = std::filesystem;
using engine::Settings;
using nlohmann::json;

// Adds nothing to ServicesFixture; it gives the event tests and the push test at the end a suite
// name of their own.
class AnalyticsTest : public ServicesFixture {};

TEST_F(AnalyticsTest, ParametersAreNamedByPositionAndWrittenAsJsonLines) {
  Boot();
  // The clock is pinned before anything is logged, so the event's time can be compared as an exact
  // text below.
  Op({{"op", "clock"}, {"now", "2027-01-01T09:00:00Z"}});
  // Each call to this op hands over only the events since the previous one, so this call drops
  // whatever came before the two events under test.
  Op({{"op", "events"}});
  // Names come from position alone: 5 becomes Param0, 7 Param1 and "abc" Param2, and the integers
  // stay JSON numbers.
  FirebaseAnalyticsHelper::LogEvent("Sample", {std::int64_t{5}, std::int64_t{7}, std::string("abc")});
  FirebaseAnalyticsHelper::LogEvent("OpenRate");
  json events = Op({{"op", "events"}})["events"];
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "Sample");
  EXPECT_EQ(events[0]["params"], json({{"Param0", 5}, {"Param1", 7}, {"Param2", "abc"}}));
  EXPECT_EQ(events[0]["time"], "2027-01-01T09:00:00Z");
  // An event without parameters still carries an empty object; a missing key would read as null
  // here and fail.
  EXPECT_EQ(events[1]["params"], json::object());
  EXPECT_TRUE(Op({{"op", "events"}})["events"].empty()) << "only the events since the last call";

  // Reading events through the op does not empty the file, so the line count below covers all that
  // this profile has written so far. The game is still running, so the lines must reach the disk
  // without waiting for a shutdown.
  std::ifstream file(fs::path(H().ProfileDir()) / "analytics.jsonl");
  std::string line;
  // json::parse throws on a malformed line and so fails the test: each line has to be a whole
  // document by itself.
  std::vector<json> lines;
  while (std::getline(file, line)) lines.push_back(json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], events[0]);
}

TEST_F(AnalyticsTest, AnUnwritableFileCostsOneErrorAndEventsStayInMemory) {
  fs::path profile = fs::temp_directory_path() / ("bp-analytics-" + std::to_string(::getpid()));
  fs::remove_all(profile);
  fs::create_directories(profile / "analytics.jsonl");  // a folder where the file should be
  engine::Harness::Options o;
  o.profileDir = profile.string();
  Boot(o);
  FirebaseAnalyticsHelper::LogEvent("A");
  FirebaseAnalyticsHelper::LogEvent("B");
  // Two events fail to reach the file but the error is logged once, so a lasting fault does not
  // fill the log.
  EXPECT_EQ(LogCount("analytics: cannot write"), 1);
  EXPECT_EQ(Op({{"op", "events"}})["events"].size(), 2u);
  // The session and harness are dropped before the folder is deleted, so the profile is no longer
  // in use when it goes.
  session_.reset();
  harness_.reset();
  fs::remove_all(profile);
}

// --- first-week retention ----------------------------------------------------------------

struct RetentionCase {
  // Becomes both the test's name suffix and part of the profile folder, so it must be unique and
  // hold only characters gtest accepts in a name.
  const char* name;
  // The JSON type matters as well as the value: some cases store a date as a number or a count as
  // a string on purpose.
  std::map<std::string, json> stored;  // settings before the first start
  std::vector<const char*> starts;     // one run of the app each, at this UTC instant
  std::vector<std::string> events;     // sent over all the starts, in order
  // Expected in the settings after the last start. A stored 2147483647 stays as it is, since one
  // more would overflow a 32-bit int.
  int count;
  // The week's end is exclusive: with 2027-01-08 stored, a start at 2027-01-07T23:59:59Z takes the
  // count from 2 to 3, while one at 2027-01-08T00:00:00Z leaves it at 2.
  std::string firstDay, firstWeek;     // stored afterwards
  // Days are counted in UTC whatever the offset: 23:30Z with 120 minutes is already 01:30 on 2
  // January locally, yet 2027-01-01 is stored. The cases fill these fields by position, so one
  // that sets errors must spell out the offset first.
  int utcOffsetMinutes = 0;
  // Logged errors summed over all the starts.
  int errors = 0;
  bool initFails = false;  // a stored date cannot be read: no tracking in that run
};

// WithParamInterface adds only the parameter, because ServicesFixture already brings the gtest
// base; TestWithParam would bring a second one.
class RetentionTest : public ServicesFixture, public ::testing::WithParamInterface<RetentionCase> {
 protected:
  void TearDown() override {
    // The base is torn down first, so the folder is deleted only after the fixture has finished
    // with it.
    ServicesFixture::TearDown();
    if (!profile_.empty()) fs::remove_all(profile_);
  }
  fs::path profile_;
};

TEST_P(RetentionTest, CountsFirstWeekStartsAndSendsEachEventOnce) {
  const RetentionCase& c = GetParam();
  profile_ = fs::temp_directory_path() / ("bp-retention-" + std::to_string(::getpid()) + "-" + c.name);
  fs::remove_all(profile_);
  engine::Harness::Options o;
  o.profileDir = profile_.string();
  std::vector<std::string> sent;
  int errors = 0;
  for (size_t i = 0; i < c.starts.size(); ++i) {
    // Every start uses the same profile folder, which is how the count, dates and sent flags of
    // one start reach the next.
    Boot(o);
    FirebaseTrackingController::Reset();  // a new run of the app is a new process
    // Only before the first start: storing these again would undo what the earlier starts had
    // counted.
    if (i == 0)
      for (auto& [key, value] : c.stored) Op({{"op", "set"}, {"key", key}, {"value", value}});
    // Must come before the two tracker calls, so that both work at the case's instant.
    Op({{"op", "clock"}, {"now", c.starts[i]}, {"utcOffsetMinutes", c.utcOffsetMinutes}});
    FirebaseTrackingController::Init();
    FirebaseTrackingController::TrackSessionStart();
    // Expecting exactly one line on every pass relies on the log starting afresh with each Boot,
    // as does the sum of errors below. After a failed Init the call is still made but must not
    // complete.
    EXPECT_EQ(LogCount("TrackSessionStart Done"), c.initFails ? 0 : 1);
    EXPECT_EQ(LogCount("Error Init FirebaseTrackingController"), c.initFails ? 1 : 0);
    json events = Op({{"op", "events"}})["events"];
    // Takes every event, not only the tracker's, so an unrelated one sent during a start would
    // fail the comparison too.
    for (auto& e : events) sent.push_back(e["name"]);
    errors += engine::Log::CountErrors();
  }
  EXPECT_EQ(sent, c.events);
  if (!c.initFails) {
    EXPECT_EQ(FirebaseTrackingController::countSessionStart, c.count);
  }
  // Checked even when Init failed, to show that such a run leaves the stored count alone. The
  // errors were summed inside the loop, so nothing these reads might log is included.
  EXPECT_EQ(Settings::GetInt("count_session_start"), c.count);
  EXPECT_EQ(Settings::GetString("first_day_tracking"), c.firstDay);
  EXPECT_EQ(Settings::GetString("first_week_tracking"), c.firstWeek);
  EXPECT_EQ(errors, c.errors);
  json tracker = Op({{"op", "state"}})["tracker"];
  if (!c.initFails) {
    EXPECT_EQ(tracker["countSessionStart"], c.count);
  }
  EXPECT_EQ(tracker["isInitialized"], !c.initFails);
}

// One event for each of 3, 6, 9 and 12 starts. A threshold already passed but not flagged as sent
// is caught up: going from 11 to 12 with no flags sends all four, lowest first, while going from 5
// to 6 with the x3 flag at 1 sends only x6.
const std::string kX3 = "first_week_session_start_x3", kX6 = "first_week_session_start_x6",
                  kX9 = "first_week_session_start_x9", kX12 = "first_week_session_start_x12";

// A damaged date and a damaged count are treated differently. A first day of "1/1/2027", a first
// week of 2027-02-30 (well formed, but no such day) or a date stored as a number stops tracking
// for that run. A count stored as "7" is read as 0, logs one error and becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetentionTest,
    ::testing::Values(
        RetentionCase{"FirstRunCountsOne", {}, {"2027-01-01T09:00:00Z"}, {}, 1, "2027-01-01", "2027-01-08"},
        RetentionCase{"ThirdStartSendsX3Once",
                      {},
                      {"2027-01-01T09:00:00Z", "2027-01-02T09:00:00Z", "2027-01-03T09:00:00Z",
                       "2027-01-04T09:00:00Z", "2027-01-05T09:00:00Z"},
                      {kX3},
                      5,
                      "2027-01-01",
                      "2027-01-08"},
        RetentionCase{"ElevenToTwelveSendsAllFourInOrder",
                      {{"first_day_tracking", "2027-01-01"},
                       {"first_week_tracking", "2027-01-08"},
                       {"count_session_start", 11}},
                      {"2027-01-05T12:00:00Z"},
                      {kX3, kX6, kX9, kX12},
                      12,
                      "2027-01-01",
                      "2027-01-08"},
        RetentionCase{"LastSecondOfTheWeekStillCounts",
                      {{"first_day_tracking", "2027-01-01"},
                       {"first_week_tracking", "2027-01-08"},
                       {"count_session_start", 2}},
                      {"2027-01-07T23:59:59Z"},
                      {kX3},
                      3,
                      "2027-01-01",
                      "2027-01-08"},
        RetentionCase{"AfterTheWeekNothingMoves",
                      {{"first_day_tracking", "2027-01-01"},
                       {"first_week_tracking", "2027-01-08"},
                       {"count_session_start", 2},
                       {"is_tracked_session_start_x3", 2}},
                      {"2027-01-08T00:00:00Z", "2027-02-01T00:00:00Z"},
                      {},
                      2,
                      "2027-01-01",
                      "2027-01-08"},
        RetentionCase{"SentFlagsAreNotSentAgain",
                      {{"first_day_tracking", "2027-01-01"},
                       {"first_week_tracking", "2027-01-08"},
                       {"count_session_start", 5},
                       {"is_tracked_session_start_x3", 1}},
                      {"2027-01-02T00:00:00Z"},
                      {kX6},
                      6,
                      "2027-01-01",
                      "2027-01-08"},
        RetentionCase{"ACountAtItsTopStaysThere",
                      {{"first_day_tracking", "2027-01-01"},
                       {"first_week_tracking", "2027-01-08"},
                       {"count_session_start", 2147483647},
                       {"is_tracked_session_start_x3", 1},
                       {"is_tracked_session_start_x6", 1},
                       {"is_tracked_session_start_x9", 1},
                       {"is_tracked_session_start_x12", 1}},
                      {"2027-01-02T00:00:00Z"},
                      {},
                      2147483647,
                      "2027-01-01",
                      "2027-01-08"},
        RetentionCase{
            "UtcDateNotTheLocalOne", {}, {"2027-01-01T23:30:00Z"}, {}, 1, "2027-01-01", "2027-01-08", 120},
        // A damaged date is kept as it is and starts no new first week: nothing counts or is sent.
        RetentionCase{"AnUnreadableFirstDayFailsTheRun",
                      {{"first_day_tracking", "1/1/2027"},
                       {"first_week_tracking", "2027-01-08"},
                       {"count_session_start", 2}},
                      {"2027-01-03T10:00:00Z"},
                      {},
                      2,
                      "1/1/2027",
                      "2027-01-08",
                      0,
                      1,
                      true},
        RetentionCase{"AnUnreadableFirstWeekFailsTheRun",
                      {{"first_day_tracking", "2027-01-01"},
                       {"first_week_tracking", "2027-02-30"},
                       {"count_session_start", 2}},
                      {"2027-01-03T10:00:00Z"},
                      {},
                      2,
                      "2027-01-01",
                      "2027-02-30",
                      0,
                      1,
                      true},
        RetentionCase{"ADateStoredAsANumberFailsTheRun",
                      {{"first_day_tracking", 20270101}, {"count_session_start", 2}},
                      {"2027-01-03T10:00:00Z"},
                      {},
                      2,
                      "",
                      "",
                      0,
                      1,
                      true},
        RetentionCase{"AWrongTypedCountIsReadAsZero",
                      {{"first_day_tracking", "2027-03-01"}, {"count_session_start", "7"}},
                      {"2027-03-01T10:00:00Z"},
                      {},
                      1,
                      "2027-03-01",
                      "2027-03-08",
                      0,
                      1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- push ------------------------------------------------------------------------------------

TEST_F(AnalyticsTest, PushArrivalsAreLoggedWithoutTheTokenAndWithTheSenderEscaped) {
  Boot();
  H().Frames(2);
  Op({{"op", "push"}, {"token", "tok-SECRET-4242"}});
  // The sender holds a line break and quotes; written raw, it would put a line of its own
  // beginning with ERROR into the log.
  Op({{"op", "push"}, {"from", "evil\nERROR: forged \"line\""}});
  H().Frames(2);
  EXPECT_EQ(LogCount("Received a registration token"), 1);
  // Searches for the middle of the token, so a shortened form that still held this part would be
  // found as well.
  EXPECT_EQ(LogCount("SECRET"), 0);
  // In the log the line break reads \x0A and each quote has a backslash before it, which keeps the
  // message on one line; the doubled backslashes belong to the C++ literal.
  EXPECT_EQ(LogCount("Received a new message from: \"evil\\x0AERROR: forged \\\"line\\\"\""), 1);
  EXPECT_EQ(engine::Log::CountErrors(), 0);
  // The token must not end up in the stored settings either.
  EXPECT_EQ(Settings::ToJson().find("SECRET"), std::string::npos);
}
