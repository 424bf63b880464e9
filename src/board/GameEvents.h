// What the board tells the layers above it: sounds to play and screens to show. The board
// never names a screen, a popup or the audio manager; the screen layer fills this in.
#pragma once
#include <functional>

class GameEvents {
 public:
  enum class Sound { StartLevel, Gameover, Perfect, Excellent, Amazing, PutItem, BlockBack, Click };

  // Set by the screen layer while it exists; the board does nothing where it is unset.
  static inline GameEvents* Instance = nullptr;

  virtual ~GameEvents() = default;
  virtual void PlaySound(Sound sound) = 0;
  virtual void PlayEatSound(int lines, int combo) = 0;
  // The in-game header and footer slide in as a game starts.
  virtual void PlayHeaderAndFooter() = 0;
  // The end of a game: whatever covers the board gives way first.
  virtual void CloseForGameEnd() = 0;
  virtual bool HasHighscorePopup() const = 0;
  // Opens the new-high-score popup, calling `then` when it closes.
  virtual void OpenHighscore(std::function<void()> then) = 0;
  // Stores the game's end (best score, counts) before a popup shows it.
  virtual void DecideGameEnd() = 0;
  virtual void ShowGameoverPopup() = 0;
  virtual void SetHomeVisible(bool visible) = 0;
  // The home screen's Play, as the automatic start presses it.
  virtual void PlayFromHome() = 0;
  // The tutorial has ended: a moment of "done" over the fresh board.
  virtual void TutorialDone() {}
  // The rotator count changed: every screen's count follows.
  virtual void RotatorsChanged() {}
};

// Calls through GameEvents::Instance when it is set.
template <typename F>
void TellScreens(F&& call) {
  if (GameEvents::Instance) call(*GameEvents::Instance);
}
