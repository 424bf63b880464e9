// Receives push messages and logs what arrives: never the token's value, and a sender's
// text only escaped.
#pragma once
#include "engine/core/Component.h"

struct PushMessage;

class PushNofication : public engine::Component {
 public:
  static inline PushNofication* Instance = nullptr;

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessage& message);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool duplicate_ = false;
};
