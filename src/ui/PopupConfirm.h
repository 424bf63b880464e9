// The yes/no question asked over the popup layer (restart, exit).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

class PopupConfirm : public engine::Component {
 public:
  engine::TextLabel* txTitle = nullptr;
  engine::TextLabel* txContent = nullptr;
  engine::Button* btYes = nullptr;
  engine::Button* btNo = nullptr;
  std::function<void()> yesCallback, noCallback;
  float txContentWidth = 0;  // the question wraps at this width (0: never)

  void OnCreate() override;
  void Show(const std::string& title, const std::string& content, std::function<void()> yes,
            std::function<void()> no);
  void OnClickBtYes();
  void OnClickBtNo();
  void Close();
};
