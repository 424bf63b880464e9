// The game-over popup: the score counted up, the best score, the cup, Replay, Home, Rate and
// the rotator button.
#pragma once
#include <cstdint>

#include "ui/LayerBase.h"

namespace engine {
class Animator;
class Button;
class Node;
class TextLabel;
}  // namespace engine

class PopupGameOver : public LayerBase {
 public:
  using ComponentBase = LayerBase;  // found by GetComponent<LayerBase> too
  engine::Button* btReplay = nullptr;
  engine::Button* btHome = nullptr;
  engine::Button* btRate = nullptr;
  engine::Button* btRotate = nullptr;
  engine::TextLabel* TxtScore = nullptr;
  engine::TextLabel* TxtBestScore = nullptr;
  engine::Node* bestRow = nullptr;  // crown and best score, centred together
  engine::TextLabel* txNumberRotate = nullptr;
  engine::Node* objLabelNew = nullptr;
  engine::Animator* cupAnimation = nullptr;
  std::uint64_t _scoreTween = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Close();
  void CheckButtonRate();
  void OnClickBtReplay();
  void OnClickBtHome();
  void OnClickBtRate();
  void OnClickBtRotate();
};
