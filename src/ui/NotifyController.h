// The notice: one line (or two, split at '\n') that fades in, holds and fades out above
// everything; a new notice replaces the one on screen.
#pragma once
#include <functional>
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
  // Where the notice stands (world y), asked while it shows: clear of what the screen
  // shows at that moment, so it moves when a popup closes under it.
  std::function<float()> placeY;

  void ShowNotify(const std::string& content);
  bool IsShowing() const;

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
};
