// The bonus picture shown for a clear of two or more lines.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
class TextLabel;
class Animator;
struct Sprite;
}

class EffectBonus : public engine::Component {
 public:
  std::vector<const engine::Sprite*> BonusImgs;  // entry n-1 is the picture for n lines
  engine::SpriteRenderer* _render = nullptr;
  std::vector<std::string> BonusWords;  // entry n-1 is the word drawn over picture n
  engine::TextLabel* _word = nullptr;
  engine::Animator* _ani = nullptr;

  void ShowBonus(int bonusIndex);
  void OnCreate() override;
};
