// One instance of a component type, reached from anywhere: the cached one, else the first in
// the loaded scene, else a new node named after the type that carries a new one.
#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

// The type's name from the compiler's own signature text (the web build has no RTTI).
template <class T>
constexpr std::string_view TypeNameOf() {
  std::string_view f = __PRETTY_FUNCTION__;
  const auto at = f.find("T = ") + 4;
  return f.substr(at, f.find_first_of(";]", at) - at);
}

template <class T>
class Singleton : public Component {
 public:
  // Null only when no scene is loaded to hold one.
  static T* Instance() {
    if (instance_) return instance_;
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    instance_ = scene->FindComponent<T>();
    if (!instance_) instance_ = scene->CreateNode(TypeNameOf<T>())->template AddComponent<T>();
    return instance_;
  }
  static void Reset() { instance_ = nullptr; }
  static bool Exists() { return instance_ != nullptr; }

 protected:
  // A destroyed instance is never handed out again.
  ~Singleton() override {
    if (instance_ == this) instance_ = nullptr;
  }
  static inline T* instance_ = nullptr;
};

}  // namespace engine
