// The local rewarded video: our own short spot, drawn in the game, with a countdown to the
// reward and a close button always offered. Loads, fills and results can be steered for tests.
#pragma once
#include "services/StoredKeys.h"
#include <span>
#include <string>

#include "services/RewardedVideoService.h"

class HouseVideoPanel;

class HouseVideoService : public RewardedVideoService {
 public:
  enum class Mode { Fill, NoFill, Fail };  // Fail: the next failCount loads fail, then fill
  // How the next showing ends: by the viewer's close, by itself when the reward is earned,
  // at once without a reward, or never reporting its close (a broken service).
  enum class Next { User, Finish, Skip, Hang };

  struct Spot {
    const char* unit;  // the ad unit id that serves it
    const char* tagline;
    float hue[3];  // the spot's accent colour
  };
  static std::span<const Spot> Spots();

  static constexpr const char* kSecondsSetting = StoredKeys::HouseVideoSeconds.name;
  static constexpr int kDefaultSeconds = StoredKeys::HouseVideoSeconds.intDefault;

  // --- test and automation controls --------------------------------------------------
  void SetMode(Mode mode, int failCount = 0);
  void SetLoadSeconds(double seconds);
  void SetNext(Next next);
  Mode GetMode() const { return mode_; }
  int FailsLeft() const { return failsLeft_; }
  double LoadSeconds() const { return loadSeconds_; }
  int LoadsRequested() const { return loadsRequested_; }
  const std::string& LastUnitRequested() const { return loadingUnit_; }
  static const char* ModeName(Mode m);
  static const char* NextName(Next n);

  // --- RewardedVideoService ----------------------------------------------------------
  void Subscribe(Events events) override;
  void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded_ && !showing_; }
  void Show() override;
  bool KnowsUnit(const std::string& adUnitId) const override;
  void Poll() override;
  void Abandon() override;

  // --- from the panel ------------------------------------------------------------------
  void PanelRewardEarned();
  void PanelClosed();
  void PanelGone(HouseVideoPanel* panel);

 private:
  void Emit(const std::function<void()>& f) { if (f) f(); }
  void EndShowing(bool reportClose);

  Events events_;
  Mode mode_ = Mode::Fill;
  int failsLeft_ = 0;
  double loadSeconds_ = 0.3;
  Next next_ = Next::User;
  Next current_ = Next::User;  // the way the showing now on screen ends
  bool loading_ = false;
  double loadDoneAt_ = 0;
  std::string loadingUnit_, loadedUnit_;
  bool loaded_ = false;
  bool showing_ = false;
  bool skipPending_ = false;
  int loadsRequested_ = 0;
  HouseVideoPanel* panel_ = nullptr;
};
