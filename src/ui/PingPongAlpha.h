// A pulsing decoration: the node's group opacity swings between alphaMin and alphaMax.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class PingPongAlpha : public engine::Component {
 public:
  float alphaMin = 0.4f;
  float alphaMax = 1.0f;
  float flashSpeed = 1.0f;  // opacity units per second
  bool isFlashingToMin = false;
  float alpha = 1.0f;       // the last opacity written
  engine::Node* canvasGroup = nullptr;  // the node whose opacity multiplies its subtree

  void OnCreate() override;
  void OnFrame() override;
  bool IsAnimating() const override { return true; }  // pulses for as long as it is enabled
  // One frame's step of `dt` seconds (the per-frame work, callable with any time step).
  void Step(float dt);
};
