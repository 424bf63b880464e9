// The notice: one line (or two, split at '\n') that fades in, holds and fades out above
// everything; a new notice replaces the one on screen.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
class TextLabel;
}

class NotifyController : public engine::Component {
 public:
  static inline NotifyController* Instance = nullptr;
  engine::Node* canvasGroup = nullptr;
  engine::TextLabel* TxtContent = nullptr;
  engine::Node* NotifyRect = nullptr;
  std::string StrTest = "Test notify!!!";
  // Where the notice stands, looked at while it shows so it moves when a popup closes under
  // it: at lowY while any of `covers` is shown (or there is no board), else on the board's
  // upper rows, clear of the pieces and the hints.
  std::vector<engine::Node*> covers;
  engine::Node* board = nullptr;
  float lowY = 0, overBoard = 2.2f;
  float PlaceY() const;

  void ShowNotify(const std::string& content);
  bool IsShowing() const;

  // Failed runs of saves already told to the player, for the whole process.
  static inline int toldSaveFailures = 0;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void TellSaveFailure();
};
