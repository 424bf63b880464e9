// The orthographic camera and the conversions between screen pixels and world points.
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
// Never destroyed: a camera of a scene still loaded at exit() is removed from it during the
// static destructors, which may run after a plain static list had already gone.
std::vector<Camera*>& Cameras() {
  static auto* list = new std::vector<Camera*>;
  return *list;
}
}  // namespace

Camera* Camera::Main() { return Cameras().empty() ? nullptr : Cameras().front(); }

void Camera::OnCreate() { Cameras().push_back(this); }

void Camera::OnDestroy() {
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera::~Camera() {
  // A camera removed without its destroyed hook (never created) must not stay listed.
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Vec2 Camera::ScreenSize() {
  int w = Engine::ScreenWidth(), h = Engine::ScreenHeight();
  if (w <= 0 || h <= 0) return {1080, 1920};
  return {float(w), float(h)};
}

float Camera::HalfWidth() const {
  Vec2 s = ScreenSize();
  return orthographicSize * s.x / s.y;
}

Vec3 Camera::Center() const {
  Node* n = GetNode();
  return n ? n->Position() : Vec3{};
}

Vec3 Camera::ScreenToWorld(Vec2 p) const {
  Vec2 s = ScreenSize();
  Vec3 c = Center();
  return {c.x + (p.x / s.x * 2 - 1) * HalfWidth(), c.y + (p.y / s.y * 2 - 1) * orthographicSize, 0};
}

Vec2 Camera::WorldToScreen(Vec3 w) const {
  Vec2 s = ScreenSize();
  Vec3 c = Center();
  float hw = HalfWidth();
  return {((w.x - c.x) / hw + 1) * 0.5f * s.x, ((w.y - c.y) / orthographicSize + 1) * 0.5f * s.y};
}

}  // namespace engine
