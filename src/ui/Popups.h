// The popups of the popup layer (pause, settings, confirmation, game over) and the
// high-score popup that stands above it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "ui/LayerBase.h"

namespace engine {
// Declares five popups as components that reach their buttons, labels and effects through public
// raw pointers, which start null and are not owned. PopupPause and PopupGameOver are layers, shown
// through LayerBase; the other three derive from Component directly. PopupConfirm and
// PopupHighscore take callbacks when they open, so the caller decides what an answer leads to and
// the popup needs to know nothing of it.
class Animator;
class Button;
class Node;
class ParticleEmitter;
class TextLabel;
}  // namespace engine

class PopupPause : public LayerBase {
 public:
  using ComponentBase = LayerBase;  // found by GetComponent<LayerBase> too
  engine::Button* btRotate = nullptr;
  engine::TextLabel* txRotate = nullptr;

  // Overrides the layer's Show, so a caller holding just a LayerBase pointer still gets the pause
  // popup's own version.
  void Show() override;
  void SetNumberRotate();
  void ButtonMenuClick();
  void ButtonContinueClick();
  void ButtonReplayClick();
  void ClickBtRotate();
  void Close();
};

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

class PopupConfirm : public engine::Component {
 public:
  engine::TextLabel* txTitle = nullptr;
  engine::TextLabel* txContent = nullptr;
  engine::Button* btYes = nullptr;
  engine::Button* btNo = nullptr;
  // Both start empty, and calling an empty std::function throws, so each needs a test before its
  // call.
  std::function<void()> yesCallback, noCallback;
  float txContentWidth = 0;  // the question wraps at this width (0: never)

  void OnCreate() override;
  // The callbacks come by value and run when a button is pressed, long after the caller has
  // returned. Whatever they capture must live until then, such as the PopupStats whose `this` the
  // reset question holds.
  void Show(const std::string& title, const std::string& content, std::function<void()> yes,
            std::function<void()> no);
  void OnClickBtYes();
  void OnClickBtNo();
  void Close();
};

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
