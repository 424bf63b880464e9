// Floating "+N" text in the colour of the piece that scored it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TextLabel;
class Animator;
}

class EffectScore : public engine::Component {
 public:
  engine::TextLabel* txScore = nullptr;
  std::vector<engine::Color> colorScore;
  engine::Animator* _ani = nullptr;

  void Init(engine::Vec3 initPosition, const std::string& score, int idColorBlock);
  void OnCreate() override;
};
