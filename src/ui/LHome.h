// The home screen: Play, Rate, Settings and Rotators, the best score and the rotator badge,
// and the routine that starts the first game of a run by itself.
#pragma once
#include "ui/LayerBase.h"

namespace engine {
class Button;
class TextLabel;
}

class LHome : public LayerBase {
 public:
  using ComponentBase = LayerBase;  // found by GetComponent<LayerBase> too
  engine::Button* btPlay = nullptr;
  engine::Button* btRate = nullptr;
  engine::Button* btSetting = nullptr;
  engine::Button* btRotate = nullptr;
  engine::TextLabel* textNumberRotate = nullptr;
  engine::TextLabel* txtBestScore = nullptr;  // the best score shown under the title
  engine::Node* bestRow = nullptr;            // crown, caption and score, centred together
  bool isCheckingDailyGift = false;
  bool isClickedButtonPlay = false;
  float checkSeconds = 5.0f;

  void ValidateBestScore();
  void UpdateRotate();
  void OnClickBtPlay();
  void OnClickBtRate();
  void OnClickBtSetting();
  void OnClickBtRotate();
  void Play();
  void PlaySavedGame();
  void ShowDailyGift();

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
};
