// A spinning decoration: 100 degrees per second about the vertical axis.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  engine::Vec3 angle;  // the node's Euler angles, degrees

  void OnStart() override;
  void OnFrame() override;
  bool IsAnimating() const override { return true; }  // spins for as long as it is enabled
};
