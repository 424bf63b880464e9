// Remote configuration from a file: fetched once per run, applied from the next load, and a
// value that is not one of the house video's own unit ids never reaches a load.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServicesFixture.h"
#include "services/FirebaseRemote.h"

namespace fs = std::filesystem;

class RemoteConfigTest : public ServicesFixture {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bp-remote-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ServicesFixture::TearDown();
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& text) {
    std::string path = (dir_ / "remote.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Boots with the file named as by --remote-config, until the fetch has been answered.
  void BootWith(const std::string& path) {
    ServiceOptions().remoteConfigPath = path;
    Boot();
    ASSERT_TRUE(FramesUntil([&] { return AdState() == "Ready" && !FirebaseRemote::isFetching; }, 120));
  }
  // The unit the load after the next showing asks for.
  std::string NextLoadUnit() {
    Ads()->ShowRewardedVideoAd(nullptr);
    H().Frames(2);
    H().Click("btCloseVideo");
    H().Frames(2);
    return Video()->LastUnitRequested();
  }
  fs::path dir_;
};

TEST_F(RemoteConfigTest, AKnownUnitAppliesFromTheNextLoad) {
  BootWith(Write(R"({"adUnitRewarded":"house_night","other":{"x":1}})"));
  EXPECT_TRUE(FirebaseRemote::isFetched);
  EXPECT_EQ(Video()->LoadsRequested(), 1);
  EXPECT_EQ(Video()->LastUnitRequested(), "house_rotator") << "the first load went out before the fetch";
  EXPECT_EQ(Ads()->androidAdsUnit.rewardedAdUnit, "house_night");
  EXPECT_EQ(NextLoadUnit(), "house_night");
  EXPECT_EQ(LogCount("\"other\" is not a plain value"), 1);

  // Fetched once per run: a later fetch answers true at once, a reload fetches nothing.
  bool answer = false;
  FirebaseRemote::Instance->Fetch([&](bool ok) { answer = ok; });
  EXPECT_TRUE(answer);
  H().Reload();
  H().Frames(5);
  EXPECT_EQ(Ads()->androidAdsUnit.rewardedAdUnit, "house_night");
}

TEST_F(RemoteConfigTest, NoSourceOrNoKeyKeepsTheConfiguredUnitQuietly) {
  for (std::string path : {std::string(), Write(R"({"somethingElse":"x"})")}) {
    BootWith(path);
    EXPECT_TRUE(FirebaseRemote::isFetched) << path;
    EXPECT_EQ(Ads()->androidAdsUnit.rewardedAdUnit, "house_rotator");
    EXPECT_EQ(engine::Log::CountErrors(), 0) << path;
  }
}

struct BadRemote {
  const char* name;
  std::string text;    // empty: the file is missing
  bool fetched;        // a fetch that ran and whose value alone was refused
  const char* logged;  // a fragment of the one error line
};

class RemoteConfigBadTest : public RemoteConfigTest, public ::testing::WithParamInterface<BadRemote> {};

TEST_P(RemoteConfigBadTest, KeepsTheConfiguredUnitWithOneLoggedError) {
  const BadRemote& c = GetParam();
  BootWith(c.text.empty() ? (dir_ / "absent.json").string() : Write(c.text));
  EXPECT_EQ(FirebaseRemote::isFetched, c.fetched);
  EXPECT_EQ(Ads()->androidAdsUnit.rewardedAdUnit, "house_rotator");
  EXPECT_EQ(engine::Log::CountErrors(), 1);
  EXPECT_EQ(LogCount(c.logged), 1);
  for (const auto& line : engine::Log::Lines())
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << "no outside text breaks a log line";
  EXPECT_EQ(NextLoadUnit(), "house_rotator");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigBadTest,
    ::testing::Values(
        BadRemote{"Missing", "", false, "fetch failed: FileMissing"},
        BadRemote{"Malformed", "{\"adUnitRewarded\": ", false, "fetch failed: Malformed"},
        BadRemote{"NotAnObject", "[\"house_night\"]", false, "fetch failed: Malformed"},
        BadRemote{"TooLarge", "{\"pad\":\"" + std::string(70000, 'x') + "\"}", false, "fetch failed: TooLarge"},
        BadRemote{"UnknownUnit", R"({"adUnitRewarded":"house_other"})", true, "is not a known ad unit"},
        BadRemote{"PathLike", R"({"adUnitRewarded":"../../etc/passwd"})", true, "is not a known ad unit"},
        BadRemote{"ForgedLogLine", "{\"adUnitRewarded\":\"house_night\\nERROR: forged\"}", true,
                  "house_night\\x0AERROR: forged"},
        BadRemote{"Huge", "{\"adUnitRewarded\":\"" + std::string(5000, 'a') + "\"}", true, "aaaa..."},
        BadRemote{"NotText", R"({"adUnitRewarded":7})", true, "is not a known ad unit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, AFetchWhileOneIsInFlightIsIgnoredAndNeverAnswered) {
  ServiceOptions().remoteConfigPath = Write(R"({"adUnitRewarded":"house_daily"})");
  Boot();
  int first = 0, second = 0;
  FirebaseRemote::Instance->Fetch([&](bool ok) { first += ok ? 1 : 100; });
  ASSERT_TRUE(FirebaseRemote::isFetching) << "the completion waits for the main thread's next frame";
  FirebaseRemote::Instance->Fetch([&](bool) { ++second; });
  H().Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Ads()->androidAdsUnit.rewardedAdUnit, "house_daily");
}

// A FIFO or a folder named as the configuration file: refused at once with one error, never
// waited on in the frame that reads it.
TEST_F(RemoteConfigTest, APathThatIsNoRegularFileIsRefusedWithoutBlocking) {
  const std::string fifo = (dir_ / "fifo.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = (dir_ / "folder.json").string();
  fs::create_directories(folder);
  for (const std::string& path : {fifo, folder}) {
    SCOPED_TRACE(path);
    std::atomic<bool> done{false}, hadToUnblock{false};
    // Should the read block on the FIFO, a writer that opens and closes it ends the wait.
    std::thread watchdog([&] {
      for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (done) return;
      hadToUnblock = true;
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    });
    BootWith(path);
    done = true;
    watchdog.join();
    EXPECT_FALSE(hadToUnblock) << "the read waited on the FIFO";
    EXPECT_FALSE(FirebaseRemote::isFetched);
    EXPECT_EQ(engine::Log::CountErrors(), 1);
    EXPECT_EQ(LogCount("fetch failed: NotARegularFile"), 1);
    EXPECT_EQ(Ads()->androidAdsUnit.rewardedAdUnit, "house_rotator");
  }
}
