// The hand-off queue from outside services to the main thread.
#include "services/MainThreadQueue.h"

#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/ThreadLock.h"

namespace {
engine::ThreadLock gMutex;  // a real mutex where the build has threads
std::vector<std::function<void()>>& Tasks() {
  static std::vector<std::function<void()>> tasks;
  return tasks;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
  if (!task) return;
  std::lock_guard<engine::ThreadLock> lock(gMutex);
  Tasks().push_back(std::move(task));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard<engine::ThreadLock> lock(gMutex);
    now.swap(Tasks());
  }
  for (auto& task : now) engine::Guarded("service event", task);
}

std::size_t MainThreadQueue::Pending() {
  std::lock_guard<engine::ThreadLock> lock(gMutex);
  return Tasks().size();
}

void MainThreadQueue::Clear() {
  std::lock_guard<engine::ThreadLock> lock(gMutex);
  Tasks().clear();
}
