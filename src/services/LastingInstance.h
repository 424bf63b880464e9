// Services that outlive reloads of the scene: the first copy stays, and a copy made by a later
// load removes itself.
#pragma once
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

// True when `self` is now the lasting instance; false when it is a later copy, already on its way out.
template <class T>
bool KeepFirstInstance(T* self, T*& instance) {
  if (instance && instance != self) {
    self->GetNode()->Destroy();
    return false;
  }
  instance = self;
  engine::Scene::KeepOnLoad(self->GetNode());
  return true;
}
