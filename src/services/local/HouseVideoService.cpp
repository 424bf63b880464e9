// The house video's load and show cycle; the panel draws it and reports the viewer's close.
#include "services/local/HouseVideoService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "services/LogText.h"
#include "services/local/HouseVideoPanel.h"

using engine::Log;

// Runs one load and one showing at a time, moved on by Poll. LoadAd only notes a due time; Poll
// later turns it into a loaded or failed event, and Show uses up the loaded spot and opens a
// HouseVideoPanel. The panel reports back through PanelRewardEarned and PanelClosed, and
// EndShowing takes it down and may emit closed. No load result is reported until Poll is called.
std::span<const HouseVideoService::Spot> HouseVideoService::Spots() {
  static constexpr Spot spots[] = {
      {"house_rotator", "Stuck? Turn the piece!", {1.0f, 0.78f, 0.25f}},
      {"house_daily", "A gift waits every day", {0.45f, 0.9f, 0.5f}},
      {"house_night", "Clear lines, beat your best", {0.55f, 0.6f, 1.0f}},
  };
  return spots;
}

const char* HouseVideoService::ModeName(Mode m) {
  switch (m) {
    case Mode::Fill: return "fill";
    case Mode::NoFill: return "nofill";
    case Mode::Fail: return "fail";
  }
  return "fill";
}

const char* HouseVideoService::NextName(Next n) {
  switch (n) {
    case Next::User: return "user";
    case Next::Finish: return "finish";
    case Next::Skip: return "skip";
    case Next::Hang: return "hang";
  }
  return "user";
}

void HouseVideoService::SetMode(Mode mode, int failCount) {
  mode_ = mode;
  // Only Fail uses the count, and a negative one becomes 0. Fail with 0 lets loads fill, since
  // Poll fails a load in that mode only while failsLeft_ is above 0.
  failsLeft_ = mode == Mode::Fail ? std::max(failCount, 0) : 0;
}

void HouseVideoService::SetLoadSeconds(double seconds) { loadSeconds_ = std::clamp(seconds, 0.0, 600.0); }
void HouseVideoService::SetNext(Next next) { next_ = next; }
void HouseVideoService::Subscribe(Events events) { events_ = std::move(events); }

bool HouseVideoService::KnowsUnit(const std::string& id) const {
  for (const Spot& s : Spots())
    if (id == s.unit) return true;
  return false;
}

void HouseVideoService::LoadAd(const AdRequest&, const std::string& adUnitId) {
  if (loading_) return;  // one load at a time; the one in flight answers
  ++loadsRequested_;
  loading_ = true;
  // A new load gives up a spot that was loaded but not shown yet.
  loaded_ = false;
  loadingUnit_ = adUnitId;
  loadDoneAt_ = engine::Time::realtimeSinceStartup + loadSeconds_;
}

void HouseVideoService::Poll() {
  // Next::Skip closes here and not inside Show, so closed arrives in a later call, after opening
  // and started.
  if (skipPending_) {
    skipPending_ = false;
    EndShowing(true);
  }
  if (!loading_ || engine::Time::realtimeSinceStartup + 1e-9 < loadDoneAt_) return;
  // Cleared before any event goes out, so a listener can call LoadAd again from inside its
  // callback.
  loading_ = false;
  std::string failure;
  // Checked first, so an unknown unit uses up none of the planned failures.
  if (!KnowsUnit(loadingUnit_)) failure = "Unknown ad unit " + EscapeForLog(loadingUnit_, 40);
  else if (mode_ == Mode::NoFill) failure = "No fill";
  else if (mode_ == Mode::Fail && failsLeft_ > 0) {
    --failsLeft_;
    failure = "Network error";
    // After SetMode(Mode::Fail, 2) two loads fail, the second puts the mode back to Fill, and the
    // third loads.
    if (failsLeft_ == 0) mode_ = Mode::Fill;
  }
  if (!failure.empty()) {
    if (events_.failedToLoad) events_.failedToLoad(failure);
    return;
  }
  loaded_ = true;
  loadedUnit_ = loadingUnit_;
  Emit(events_.loaded);
}

void HouseVideoService::Show() {
  if (!IsLoaded()) {
    Log::Error("house video: show asked with nothing loaded");
    Emit(events_.closed);
    return;
  }
  loaded_ = false;
  showing_ = true;
  current_ = next_;
  // The chosen ending holds for one showing; the one after it goes back to the viewer's close.
  next_ = Next::User;
  const int seconds = StoredKeys::HouseVideoSeconds.Get();  // 1 to 60
  const Spot* spot = &Spots().front();
  for (const Spot& s : Spots())
    if (loadedUnit_ == s.unit) spot = &s;
  panel_ = HouseVideoPanel::Open(this, *spot, seconds);
  Emit(events_.opening);
  Emit(events_.started);
  if (current_ == Next::Skip) skipPending_ = true;
}

void HouseVideoService::PanelRewardEarned() {
  if (!showing_) return;
  // Hang withholds the reward as well as the close. Otherwise the reward alone leaves the panel up
  // until the viewer closes it; only Finish ends the showing here.
  if (current_ != Next::Hang && events_.rewarded) events_.rewarded(AdReward{"rotator", 1});
  if (current_ == Next::Finish) EndShowing(true);
}

void HouseVideoService::PanelClosed() {
  if (!showing_) return;
  EndShowing(current_ != Next::Hang);
}

void HouseVideoService::PanelGone(HouseVideoPanel* panel) {
  // A closed panel is destroyed later, when a new one may already be held; comparing keeps the old
  // one from clearing the new pointer.
  if (panel_ == panel) panel_ = nullptr;
}

// Ends the showing silently: unlike EndShowing it emits no closed event.
void HouseVideoService::Abandon() {
  if (!showing_) return;
  showing_ = false;
  skipPending_ = false;
  if (panel_) panel_->Close();
  panel_ = nullptr;
}

void HouseVideoService::EndShowing(bool reportClose) {
  if (!showing_) return;
  // The state is reset before closed is emitted, so a listener already finds the showing over and
  // may load or show again.
  showing_ = false;
  if (panel_) panel_->Close();
  panel_ = nullptr;
  if (reportClose) Emit(events_.closed);
}
