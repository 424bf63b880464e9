// The notice: one line (or two, split at '\n') that fades in, holds and fades out above
// everything; a new notice replaces the one on screen.
#pragma once
#include <string>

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

  void ShowNotify(const std::string& content);
  bool IsShowing() const;

  // Failed runs of saves already told to the player, for the whole process.
  static inline int toldSaveFailures = 0;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
};
