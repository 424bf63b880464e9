// What the game needs from a push messaging service: a registration token and arriving
// messages, each as one subscription.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct PushMessage {
  std::string from;
  std::vector<std::pair<std::string, std::string>> data;  // keys and their texts
};

class PushService {
 public:
  virtual ~PushService() = default;
  // Handlers may be called on any thread.
  virtual void Subscribe(std::function<void(const std::string& token)> onToken,
                         std::function<void(const PushMessage&)> onMessage) = 0;
};
