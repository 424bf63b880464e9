// The daily gift: a row of day cells, today's marked, claimed as it is or doubled after a
// rewarded view; a claim grants, records and saves in one step, then the game starts.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/ShowResult.h"

namespace engine {
class Button;
class Node;
class TextLabel;
}

class ElementDailyGift;

class PopupDailyGift : public engine::Component {
 public:
  engine::Button* btClaimX1 = nullptr;
  engine::Button* btClaimX2 = nullptr;
  std::vector<ElementDailyGift*> cells;
  int curGiftIndex = 0;
  int quantity = 1;

  void OnClickBtClaimX1();
  void OnClickBtClaimX2();
  void LoadCells();
  void ClaimDailyGiftSuccess(bool isX2);
  // The notice of a claim: "1 block rotator", "2 block rotators".
  static std::string ReceivedText(int amount);
  void Close();
  bool IsClaiming() const { return claimed_ || watching_; }

  // The rule that opens the gift: a gift due on this local date, not yet offered today in
  // this run, once the tutorial is done.
  static bool ShouldOffer();
  // False keeps the home screen from offering it (tests that want the game to start by itself).
  static inline bool offerOnHome = true;
  static void MarkOffered();
  static void ForgetOffers();  // a new run of the app

  void OnCreate() override;
  void OnEnable() override;

 private:
  bool claimed_ = false;   // this visit's claim is made: further taps grant nothing
  bool watching_ = false;  // a doubled claim waits for its video
};
