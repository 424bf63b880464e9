// The tutorial's hand pointer: a repeated drag from one spot to another, or a tap on one spot.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

class HandTutorialController : public engine::Component {
 public:
  static inline HandTutorialController* instance = nullptr;

  enum class Gesture { None, Move, Point };

  engine::Animator* aniHand = nullptr;  // the tap; runs only while pointing at one spot
  std::uint64_t tweener = 0;            // the running move, 0 = none
  engine::Node* posStart = nullptr;
  engine::Node* posEnd = nullptr;
  float timeActiveMove = 0.5f;  // pause at the start of each move
  float timeMove = 2.0f;

  void SetTut(engine::Node* start, engine::Node* end);  // the moving gesture, repeated
  void SetTut(engine::Node* end);                       // the pointing gesture
  void SetKill();                                        // stops and hides the hand
  void Close();
  void SetActive(bool isActive);

  // What the hand shows now (for the state report).
  Gesture CurrentGesture() const;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void StopTween();
  Gesture gesture_ = Gesture::None;
};
