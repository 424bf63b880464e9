// Gives an effect object back to the effect pool (or removes it) after a fixed time.
#pragma once
#include "engine/core/Component.h"

class LifeTimeEffect : public engine::Component {
 public:
  float LiveTime = 1;
  float _startTime = 0;

  void OnEnable() override;
  void OnFrame() override;
  bool IsAnimating() const override { return true; }  // counts down to its removal
};
