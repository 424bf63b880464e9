// The house video on screen: a modal panel above everything ("HouseVideo") playing our own
// short spot, "Reward in N s" counted in real time, and the close button "btCloseVideo".
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "services/local/HouseVideoService.h"

namespace engine {
class Node;
class SpriteRenderer;
class TextLabel;
}

class HouseVideoPanel : public engine::Component {
 public:
  static constexpr int kSortingLayer = 40;  // above every layer of the game

  // Builds the panel at the top of the current scene, kept across scene loads.
  static HouseVideoPanel* Open(HouseVideoService* owner, const HouseVideoService::Spot& spot, int rewardSeconds);
  void Close();  // takes it off the screen (removed at the end of the frame)

  int SecondsLeft() const;
  void OnFrame() override;
  void OnDestroy() override;
  bool IsAnimating() const override { return !closing_; }  // the spot and the countdown move

 private:
  void Build(const HouseVideoService::Spot& spot);
  void Animate(float t);

  HouseVideoService* owner_ = nullptr;
  int rewardSeconds_ = 5;
  double openedAt_ = 0;
  bool rewarded_ = false;
  bool closing_ = false;
  engine::TextLabel* countdown_ = nullptr;
  engine::Node* spin_ = nullptr;
  engine::Node* plusOne_ = nullptr;
  engine::Node* plusText_ = nullptr;
  std::vector<engine::Node*> cells_;
};
