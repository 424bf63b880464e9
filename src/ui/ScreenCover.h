// A screen-wide backdrop or dim: it grows with the view when a window narrowed after the
// start shows more height than the scene was laid out for, so no edge of the screen is bare.
#pragma once
#include "engine/core/Component.h"

class ScreenCover : public engine::Component {
 public:
  void OnEnable() override { Follow(); }
  void OnLateFrame() override { Follow(); }

 private:
  void Follow();
};
