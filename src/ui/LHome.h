// The home screen: Play, Rate, Settings and Rotators, the best score and the rotator badge,
// and the routine that starts the first game of a run by itself.
#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "ui/LayerBase.h"

namespace engine {
class Button;
class Node;
class TextLabel;
}

class LHome : public LayerBase {
 public:
  using ComponentBase = LayerBase;  // found by GetComponent<LayerBase> too
  engine::Button* btPlay = nullptr;
  engine::Button* btRate = nullptr;
  engine::Button* btSetting = nullptr;
  engine::Button* btRotate = nullptr;
  engine::Button* btStats = nullptr;
  engine::TextLabel* textNumberRotate = nullptr;
  engine::TextLabel* txtBestScore = nullptr;  // the best score shown under the title
  engine::Node* bestRow = nullptr;            // crown, caption and score, centred together
  bool isCheckingDailyGift = false;
  bool isClickedButtonPlay = false;
  float checkSeconds = 5.0f;
  // What the hold keeps inactive (Settings, Rotators, Rate and their captions): dimmed meanwhile.
  std::vector<engine::Node*> heldLooks;

  void ValidateBestScore();
  void UpdateRotate();
  void OnClickBtPlay();
  void OnClickBtRate();
  void OnClickBtSetting();
  void OnClickBtRotate();
  void OnClickBtStats();
  void Play();
  void PlaySavedGame();
  void ShowDailyGift();
  // The 5-second hold after a scene load: on or off, and its end (by the timer or by Play).
  void SetHold(bool on);
  void EndHold(bool byPlay);
  static constexpr float kHeldOpacity = 0.45f;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;

 private:
  void PlayMenuMusic();
  engine::RoutineHandle hold_;
  bool holdEnded_ = false;
};
