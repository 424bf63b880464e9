// The popup layer: opens and closes every popup, the back key over popups, the end-of-game
// decision (best score, counters, rating prompt) and leaving or restarting a game.
#pragma once
#include <functional>
#include <string>

#include "ui/LayerBase.h"
#include "ui/PopupStack.h"

namespace engine {
class Node;
}
class PopupConfirm;
class PopupPause;
class PopupGameOver;
class PopupSetting;

class PopupController : public LayerBase {
 public:
  using ComponentBase = LayerBase;  // found by GetComponent<LayerBase> too
  PopupConfirm* popupConfirm = nullptr;
  PopupPause* popupPause = nullptr;
  PopupGameOver* popupGameOver = nullptr;
  PopupSetting* popupSetting = nullptr;
  // The rotator popup, the daily gift and the rating prompt come later; null until then.
  engine::Node* popupShop = nullptr;
  engine::Node* popupDailyGift = nullptr;
  engine::Node* popupRate = nullptr;
  engine::Node* popupStats = nullptr;  // opened from home

  static int countGameover();
  static void setCountGameover(int value);

  void Open();
  void Hide() override;
  // Closes one popup; the layer goes too when no popup stays open under it.
  void ClosePopup(engine::Node* popup);
  void ShowPausePopup();
  void ShowSetting();
  void ShowShop();
  void ShowDailyGift();
  void ShowRate();
  void ShowStats();
  void ShowConfirm(const std::string& title, const std::string& content, std::function<void()> yesCallback,
                   std::function<void()> noCallback);
  void ConfirmExitGame();
  // Stores a new best and takes the counter and prompt decisions for the game just ended;
  // runs once per game, when the first end-of-game popup opens.
  void DecideGameEnd();
  void ShowGameoverPopup();
  // The back key over the layer: the top popup's own back action.
  void Back();
  void ButtonMenuClick();
  void ButtonContinueClick();
  void ContinueGame();
  void ButtonReplayClick();
  void ReplayGame();
  // Closes pause and confirmation (and the layer) before an end-of-game popup.
  void CloseForGameEnd();

 private:
  PopupStack open_;
  bool decided_ = false;
  bool rateDue_ = false;                           // the prompt follows the game-over popup's result
  static constexpr float kRateAfterResult = 2.0f;  // seconds after the game-over popup opens
};

// A popup's own Close: through the layer's ClosePopup, or the popup alone when no layer is up.
void ClosePopupOnLayer(engine::Node* popup);
