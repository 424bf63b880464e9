// The ranking button: it takes taps and, until a ranking exists, does nothing with them.
#pragma once
#include "engine/core/Component.h"

class ButtonRanking : public engine::Component {
 public:
  void OnCreate() override;
  void OnTap() {}
};
