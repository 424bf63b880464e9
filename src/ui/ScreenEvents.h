// The screens' side of GameEvents: the board's sounds and screen changes, carried out by the
// audio manager and the screen root. The screen root installs it while it exists.
#pragma once
#include "board/GameEvents.h"

class ScreenEvents : public GameEvents {
 public:
  void PlaySound(Sound sound) override;
  void PlayEatSound(int lines, int combo) override;
  void PlayHeaderAndFooter() override;
  void CloseForGameEnd() override;
  bool HasHighscorePopup() const override;
  void OpenHighscore(std::function<void()> then) override;
  void DecideGameEnd() override;
  void ShowGameoverPopup() override;
  void SetHomeVisible(bool visible) override;
  void PlayFromHome() override;
  void TutorialDone() override;
  void RotatorsChanged() override;
};
