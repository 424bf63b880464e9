// Shared set-up of the services tests: the game scene on the virtual clock with the house
// video, the automation protocol in-process, and a few readers of the log and the ad state.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppServices.h"
#include "board/GameController.h"
#include "Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "services/AdmobController.h"
#include "services/ServiceHub.h"
#include "services/local/HouseVideoService.h"
#include "ui/PopupDailyGift.h"

class ServicesFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    session_.reset();
    harness_.reset();
    ServiceOptions() = AppServiceOptions{};
  }

  // A player past the tutorial, so the home screen starts a plain game after its 5 s (the
  // daily gift, which would come first, has tests of its own).
  void Boot(engine::Harness::Options options = {}) {
    session_.reset();
    harness_.reset();
    engine::Log::Clear();
    options.settings.emplace("Tutorial", 1);
    PopupDailyGift::offerOnHome = false;
    GameController::isFisrtOpenApp = true;  // each harness is a fresh launch
    harness_ = std::make_unique<engine::Harness>(options);
    ASSERT_TRUE(harness_->Ok());
    session_ = std::make_unique<AutomationSession>(*harness_);
  }

  engine::Harness& H() { return *harness_; }
  AdmobController* Ads() { return AdmobController::Instance; }
  HouseVideoService* Video() { return dynamic_cast<HouseVideoService*>(ServiceHub::RewardedVideo()); }
  std::string AdState() { return Ads() ? Ads()->StateName() : "none"; }

  nlohmann::json Op(nlohmann::json request) {
    nlohmann::json answer = session_->Handle(request);
    EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
    return answer;
  }

  static int LogCount(const std::string& fragment) {
    int n = 0;
    for (const auto& line : engine::Log::Lines())
      if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  // Real frames until `done` holds, at most `limit` of them.
  template <class F>
  bool FramesUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      H().Frames(1);
    }
    return done();
  }

  std::unique_ptr<engine::Harness> harness_;
  std::unique_ptr<AutomationSession> session_;
};
