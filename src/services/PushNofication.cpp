// The push receiver: subscribes once per run and logs arrivals on the main thread.
#include "services/PushNofication.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "services/LastingInstance.h"
#include "services/LogText.h"
#include "services/MainThreadQueue.h"
#include "services/PushService.h"
#include "services/ServiceHub.h"

void PushNofication::OnCreate() {
  duplicate_ = !KeepFirstInstance(this, Instance);
  if (duplicate_) return;
}

void PushNofication::OnStart() {
  if (duplicate_) return;
  PushService* service = ServiceHub::Push();
  if (!service) return;
  service->Subscribe(
      [](const std::string& token) {
        // Only the fact of the token crosses over; its value stays with the service.
        const size_t length = token.size();
        MainThreadQueue::Post([length] {
          if (Instance) Instance->OnTokenReceived(std::string(length, '*'));
        });
      },
      [](const PushMessage& message) {
        MainThreadQueue::Post([message] {
          if (Instance) Instance->OnMessageReceived(message);
        });
      });
}

void PushNofication::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PushNofication::OnTokenReceived(const std::string& token) {
  engine::Log::Info("Received a registration token (" + std::to_string(token.size()) + " characters)");
}

void PushNofication::OnMessageReceived(const PushMessage& message) {
  engine::Log::Info("Received a new message from: " + EscapeForLog(message.from));
}
