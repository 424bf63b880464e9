// The new-best popup above the popup layer: the trophy, fireworks, confetti and OK.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Button;
class ParticleEmitter;
class TextLabel;
}  // namespace engine

class PopupHighscore : public engine::Component {
 public:
  engine::Button* btOk = nullptr;
  engine::Animator* spineCup = nullptr;
  std::string animCup = "cup_loop";
  engine::ParticleEmitter* fxPapers = nullptr;
  engine::ParticleEmitter* fxFirework = nullptr;
  std::function<void()> okCallback;
  engine::TextLabel* txScore = nullptr;  // the new best

  void Open(std::function<void()> callback);
  void ClickBtOk();
  bool IsVisible() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};
