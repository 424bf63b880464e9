// The stand-in start and restart of a game, and the score labels.
#include "board/GameBootstrap.h"

#include <algorithm>
#include <string>

#include "board/GameController.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"

using namespace engine;

// Starts the first game after a short delay, then polls the controller every frame. While a game
// runs, OnFrame keeps the end-of-game state reset; once play stops, it notes the time, waits
// restartAfter seconds, stores a new best, shows the notice and restarts on a pointer release.
void GameBootstrap::OnCreate() { Instance = this; }

void GameBootstrap::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameBootstrap::OnStart() {
  if (gameOverNotice) gameOverNotice->SetActive(false);
  if (!autoStart) return;
  Extensions::StartDelayAction(this, startDelay, [] {
    if (auto* gc = GameController::Instance) gc->StartGame(true);
  });
}

bool GameBootstrap::GameOverShown() const { return gameOverNotice && gameOverNotice->ActiveSelf(); }

void GameBootstrap::OnFrame() {
  auto* gc = GameController::Instance;
  if (!gc) return;
  if (scoreLabel) scoreLabel->text = std::to_string(GameController::Score());
  if (bestLabel) bestLabel->text = std::to_string(std::max(GameController::BestScore(), GameController::Score()));

  if (gc->IsPlaying) {
    wasPlaying_ = true;
    gameOverAt_ = -1;
    restartReady_ = false;
    if (gameOverNotice && gameOverNotice->ActiveSelf()) gameOverNotice->SetActive(false);
    return;
  }
  // Before the first game, and after a restart until play is seen, not playing does not count as a
  // game over.
  if (!wasPlaying_) return;
  // The end time is noted once; a negative value means not yet noted. A game seen ending at 10 s
  // brings the notice at 13.6 s with the default wait.
  if (gameOverAt_ < 0) gameOverAt_ = Time::time;
  if (!restartReady_ && Time::time - gameOverAt_ >= restartAfter) {
    restartReady_ = true;
    // The game-over popup stores the best score; until it exists, this does.
    if (GameController::Score() > GameController::BestScore()) {
      GameController::SetBestScore(GameController::Score());
      Settings::Save();
    }
    if (gameOverNotice) gameOverNotice->SetActive(true);
  }
  if (restartReady_ && Input::PointerReleased()) {
    wasPlaying_ = false;
    if (gameOverNotice) gameOverNotice->SetActive(false);
    gc->StopGame();
    gc->StartGame(true);
  }
}
