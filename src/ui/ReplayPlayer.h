// Plays a game record back on the board with the game's own animations and sounds, at 1x or
// 2x, pausable, left with the back key or its close button; nothing stored changes.
#pragma once
#include <string>

#include "board/ReplayRecord.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Node;
class TextLabel;
}  // namespace engine

class ReplayPlayer : public engine::Component {
 public:
  static inline ReplayPlayer* Instance = nullptr;

  engine::Node* bar = nullptr;         // the controls over the header, shown while watching
  engine::Node* pausedSign = nullptr;  // "PAUSED" over the board
  engine::TextLabel* txSpeed = nullptr;
  engine::Node* hideWhileWatching[4] = {nullptr, nullptr, nullptr, nullptr};  // pause, home, rotate on/off

  // Starts watching a record's text; false (with a notice naming the fault) when it cannot.
  bool Watch(const std::string& text, const std::string& title);
  bool Watching() const { return watching_; }
  bool Paused() const { return paused_; }
  int Speed() const { return speed_; }
  void TogglePause();
  void ToggleSpeed();
  // Back to the statistics, as they were.
  void Leave();

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void ApplyTimeScale();
  void StopShort();  // a move does not fit: said, and the end comes soon
  ReplayRecord record_;
  size_t next_ = 0;
  double frames_ = 0;  // game frames since the start, at the chosen speed
  float wait_ = 0;     // game seconds before the next step
  int aimed_ = -1;     // the move being carried, its drop still to come
  float endIn_ = -1;   // game seconds left before the end is shown
  bool watching_ = false, paused_ = false, rotateWasOn_ = false;
  int speed_ = 1;
};
