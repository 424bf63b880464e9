// The local push adapter: no messages come from outside; tests and the runner hand it a
// token or a message, which reach the game as a real service's would.
#pragma once
#include "services/PushService.h"

class LocalPush : public PushService {
 public:
  void Subscribe(std::function<void(const std::string& token)> onToken,
                 std::function<void(const PushMessage&)> onMessage) override {
    onToken_ = std::move(onToken);
    onMessage_ = std::move(onMessage);
  }
  void DeliverToken(const std::string& token) { if (onToken_) onToken_(token); }
  void DeliverMessage(const PushMessage& message) { if (onMessage_) onMessage_(message); }

 private:
  std::function<void(const std::string&)> onToken_;
  std::function<void(const PushMessage&)> onMessage_;
};
