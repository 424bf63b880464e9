// The rating prompt: one to five stars, five lit on open; OK remembers the rating, and only
// five stars open the app's page in the market.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Node;
}

class PopupRate : public engine::Component {
 public:
  engine::Button* btNotNow = nullptr;
  engine::Button* btOk = nullptr;
  std::vector<engine::Button*> starButtons;
  std::vector<engine::Node*> activeStars;
  int rateCount = 5;
  std::string storeUrlPrefix;  // from the content's store.json

  void ClickStar(int index);
  void ClickBtNotNow();
  void ClickBtOk();
  std::string GetStoreURL() const;
  int LitStars() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Light();
  void HideOverLayer();
  std::string storeUrl_;
};
