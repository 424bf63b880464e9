// Shared set-up of the rotator popups' tests: the screens' fixture with the house video, the
// game clock, the analytics events and the stored settings as they are on disk.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScreensFixture.h"
#include "services/AdmobController.h"
#include "services/GameClock.h"
#include "services/ServiceHub.h"
#include "services/local/HouseVideoService.h"
#include "services/local/LocalAnalytics.h"

class RotatorPopupsFixture : public ScreensFixture {
 protected:
  HouseVideoService* Video() { return dynamic_cast<HouseVideoService*>(ServiceHub::RewardedVideo()); }
  // Names of the analytics events sent since the last call.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    if (auto* a = dynamic_cast<LocalAnalytics*>(ServiceHub::Analytics()))
      for (auto& e : a->TakeNew()) out.push_back(e["name"].get<std::string>());
    return out;
  }
  // The stored settings as saved on disk (what a kill now would leave).
  engine::Json OnDisk() {
    std::ifstream in(std::filesystem::path(H().ProfileDir()) / "settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    engine::Json doc;
    engine::ParseJson(ss.str(), doc);
    return doc;
  }
  static void SetClock(const char* iso, int offset = 0) { GameClock::Set(*ParseIsoInstant(iso), offset); }
  std::string Notice() {
    engine::Node* n = FindShown("TxtContent");
    auto* l = n ? n->GetComponent<engine::TextLabel>() : nullptr;
    return l ? l->text : "";
  }
  // Waits for the ad to be ready, then plays it for `seconds` of real time and closes it.
  void WatchAndClose(double seconds) {
    ASSERT_TRUE(Shown("HouseVideo"));
    H().Frames(static_cast<int>(seconds * 60));
    Press("btCloseVideo");
    H().Frames(1);
  }
  void AdReady() {
    FramesUntil([] { return AdmobController::Instance && std::string(AdmobController::Instance->StateName()) == "Ready"; },
                120);
  }
};
