// The settings popup: the sound, music and access switches, the best score, Close and Continue.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class Node;
class TextLabel;
}  // namespace engine

class PopupSetting : public engine::Component {
 public:
  engine::Button* btClose = nullptr;
  engine::Button* btContinue = nullptr;
  engine::TextLabel* txBestScore = nullptr;
  engine::Node* bestRow = nullptr;  // crown, caption and score, centred together

  void OnCreate() override;
  void OnEnable() override;
  void OnClickBtClose();
  void OnClickBtContinue();
  void Close();
};
