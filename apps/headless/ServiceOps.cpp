// The automation ops of the outside services: the clock, the house video's modes, the
// analytics events sent, and push arrivals.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "Automation.h"
#include "services/AdmobController.h"
#include "services/GameClock.h"
#include "services/ServiceHub.h"
#include "services/local/HouseVideoService.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalPush.h"

namespace {

using nlohmann::json;

// An absent key and an empty text both come back as "", so callers that need the difference, as
// PushOp does, ask contains first. Other types throw, and the session turns that into an error
// answer.
std::string Text(const json& r, const char* key) {
  auto it = r.find(key);
  if (it == r.end()) return "";
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" must be a text");
  return it->get<std::string>();
}

// An integer within [lo, hi], checked on its full width before it is narrowed to an int.
int BoundedInt(const json& v, const char* key, long long lo, long long hi) {
  // Each kind is compared in its own type, so 2^64-1 cannot wrap to -1 and pass. The unsigned
  // branch tests hi alone, which is enough while lo is zero or below and hi is not negative, as in
  // the calls here; a new caller must keep to that.
  bool inside = v.is_number_integer() &&
                (v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(hi)
                                        : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi);
  if (!inside)
    throw std::runtime_error(std::string("\"") + key + "\" must be an integer from " + std::to_string(lo) +
                             " to " + std::to_string(hi));
  return int(v.get<std::int64_t>());
}

// With "system" true the other keys are ignored. Otherwise the time and the offset are both
// checked before Set, so a refused request leaves the clock as it was. The answer is read back
// from the clock after the change.
json ClockOp(const json& r) {
  if (r.value("system", false)) {
    GameClock::UseSystem();
  } else {
    auto now = ParseIsoInstant(Text(r, "now"));
    if (!now) throw std::runtime_error("\"now\" must be a UTC time like 2027-01-01T09:00:00Z");
    int offset = 0;
    if (r.contains("utcOffsetMinutes")) {
      // Up to 14 hours either way, so -840 to 840. Without the key the offset is 0, so setting a
      // new "now" alone also drops an earlier offset.
      offset = BoundedInt(r["utcOffsetMinutes"], "utcOffsetMinutes", -14 * 60, 14 * 60);
    }
    GameClock::Set(*now, offset);
  }
  return {{"now", FormatIsoInstant(GameClock::NowUtc())},
          {"utcOffsetMinutes", GameClock::UtcOffsetMinutes()},
          {"localDate", GameClock::LocalDate()},
          {"utcDate", GameClock::UtcDate()}};
}

// Settings take effect as they are read: mode, load time, next, then show. A request refused at a
// later step keeps the earlier ones, so a good "mode" with a bad "next" still switches the mode.
json AdsOp(const json& r) {
  // The cast gives null for a missing service as well as for another adapter, so both end in the
  // same error.
  auto* video = dynamic_cast<HouseVideoService*>(ServiceHub::RewardedVideo());
  if (!video) throw std::runtime_error("the rewarded video is not the house video");
  if (std::string mode = Text(r, "mode"); !mode.empty()) {
    // Passed on for "fail" alone, and 1 when absent, but a count out of range is refused in the
    // other modes too.
    int count = r.contains("count") ? BoundedInt(r["count"], "count", 0, 1000000) : 1;
    if (mode == "fill") video->SetMode(HouseVideoService::Mode::Fill);
    else if (mode == "nofill") video->SetMode(HouseVideoService::Mode::NoFill);
    else if (mode == "fail") video->SetMode(HouseVideoService::Mode::Fail, count);
    else throw std::runtime_error("\"mode\" must be fill, nofill or fail");
  }
  if (r.contains("loadSeconds")) {
    if (!r["loadSeconds"].is_number()) throw std::runtime_error("\"loadSeconds\" must be a number");
    video->SetLoadSeconds(r["loadSeconds"].get<double>());
  }
  if (std::string next = Text(r, "next"); !next.empty()) {
    if (next == "user") video->SetNext(HouseVideoService::Next::User);
    else if (next == "finish") video->SetNext(HouseVideoService::Next::Finish);
    else if (next == "skip") video->SetNext(HouseVideoService::Next::Skip);
    else if (next == "hang") video->SetNext(HouseVideoService::Next::Hang);
    else throw std::runtime_error("\"next\" must be user, finish, skip or hang");
  }
  auto* ads = AdmobController::Instance;
  json answered = nullptr;
  if (r.value("show", false)) {
    // As a popup asks: the answer comes now (Failed) or when the video closes (logged).
    if (!ads) throw std::runtime_error("no ad controller");
    // The callback may run after this function has returned, so the result lives in a shared cell
    // that the callback keeps alive. What is copied out below is the value so far: null while the
    // video has not answered.
    auto result = std::make_shared<json>(nullptr);
    ads->ShowRewardedVideoAd([result](ShowResult res) { *result = ShowResultName(res); });
    answered = *result;
  }
  return {{"answered", answered},
          {"mode", HouseVideoService::ModeName(video->GetMode())},
          {"failsLeft", video->FailsLeft()},
          {"loadSeconds", video->LoadSeconds()},
          {"loads", video->LoadsRequested()},
          {"state", ads ? ads->StateName() : "Empty"}};
}

json EventsOp(const json&) {
  auto* analytics = dynamic_cast<LocalAnalytics*>(ServiceHub::Analytics());
  if (!analytics) throw std::runtime_error("the analytics service is not the local one");
  // The game's own JSON value crosses over to the protocol's as text.
  return {{"events", json::parse(analytics->TakeNew().dump())}};
}

// When both keys are present the token is delivered before the message. The empty object returned
// gets its "ok" from the session.
json PushOp(const json& r) {
  auto* push = dynamic_cast<LocalPush*>(ServiceHub::Push());
  if (!push) throw std::runtime_error("the push service is not the local one");
  if (r.contains("token")) push->DeliverToken(Text(r, "token"));
  if (r.contains("from")) push->DeliverMessage(PushMessage{Text(r, "from"), {}});
  return json::object();
}

}  // namespace

// Reached through RegisterGameOps, so these ops come in with the first session.
void RegisterServiceOps() {
  RegisterAutomationOp("clock", ClockOp);
  RegisterAutomationOp("ads", AdsOp);
  RegisterAutomationOp("events", EventsOp);
  RegisterAutomationOp("push", PushOp);
}
