// Camera fitting by the screen's shape, edge markers and the pinned rest position.
#include "ui/CameraController.h"

#include <algorithm>

#include "board/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using namespace engine;

void CameraController::OnCreate() {
  instance_ = this;
  _camera = GetNode()->GetComponent<Camera>();
  Init();
}

// The order matters: the node's local z is set to -10 before originalPos is read, so the rest
// position includes it. OnLateFrame returns the node to originalPos, so a move made elsewhere
// lasts only if originalPos changes too.
void CameraController::Init() {
  SetCameraSize();
  Vec3 p = GetNode()->localPosition;
  GetNode()->localPosition = Vec3(p.x, p.y, -10);
  originalPos = GetNode()->Position();
  auto num = [](float v) { return Json(v).dump(); };  // no printf in the web build
  Log::Info("originalPos=(" + num(originalPos.x) + ", " + num(originalPos.y) + ", " + num(originalPos.z) + ")");
}

namespace {
// Falls back to 16:9 while either screen dimension is zero, so callers can divide by the result.
float ScreenRatio() {
  float w = static_cast<float>(Engine::ScreenWidth());
  float h = static_cast<float>(Engine::ScreenHeight());
  return (w > 0 && h > 0) ? h / w : 16.0f / 9.0f;
}
}  // namespace

// Half-height grows with the ratio, which keeps the half-width at 6.4 / 1.7777778 = 3.6. At a
// ratio of 2 the half-height is 7.2 and horzExtent is 7.2 / 2 = 3.6. When minHalfHeight wins, the
// view is wider than that.
void CameraController::SetCameraSize() {
  const float r = ScreenRatio();
  builtHalfHeight_ = std::max(defaultCameraSize * r / 1.7777778f, minHalfHeight);
  fittedRatio_ = r;
  if (_camera) _camera->orthographicSize = builtHalfHeight_;
  horzExtent = builtHalfHeight_ / r;
  vertExtent = builtHalfHeight_;
  InitMargin();
}

// Runs every late frame and returns early while the ratio is unchanged. builtHalfHeight_ is left
// alone, so widening the window again undoes the growth: built at 6.4, a ratio of 2 gives 7.2 and
// a ratio of 1 gives 6.4 again.
void CameraController::FitResized() {
  const float r = ScreenRatio();
  if (r == fittedRatio_ || builtHalfHeight_ <= 0) return;
  fittedRatio_ = r;
  const float half = std::max(builtHalfHeight_, defaultCameraSize / 1.7777778f * r);
  if (_camera) _camera->orthographicSize = half;
  horzExtent = half / r;
  vertExtent = half;
  InitMargin();
}

void CameraController::InitMargin() {
  if (top) top->localPosition = Vec3(0, vertExtent, 0);
  if (bottom) bottom->localPosition = Vec3(0, -vertExtent, 0);
  if (right) right->localPosition = Vec3(horzExtent, 0, 0);
  if (left) left->localPosition = Vec3(-horzExtent, 0, 0);
}

// Keeps the view's edges, not just its centre, inside the margins. If the view is larger than the
// margins, the right and bottom limits win because they are tested last.
Vec3 CameraController::ClampPosition(Vec3 pos) const {
  if (pos.x - horzExtent < marginLeft) pos.x = marginLeft + horzExtent;
  if (pos.x + horzExtent > marginRight) pos.x = marginRight - horzExtent;
  if (pos.y + vertExtent > marginTop) pos.y = marginTop - vertExtent;
  if (pos.y - vertExtent < marginBottom) pos.y = marginBottom + vertExtent;
  return pos;
}

// Replaces the running shake instead of adding to it, so a light shake during a heavy one takes
// over its strength and remaining time.
void CameraController::AddShake(float amount, float duration) {
  shakeAmount = Accessibility::Shake(amount);
  shakeDuration = duration;
}

// None leaves a running shake alone, while a value outside the enum ends it.
void CameraController::AddShake(CameraShakeType type) {
  switch (type) {
    case CameraShakeType::None: return;
    case CameraShakeType::Light: AddShake(0.08f, 0.15f); return;
    case CameraShakeType::Medium: AddShake(0.1f, 0.2f); return;
    case CameraShakeType::Heavy: AddShake(0.3f, 0.3f); return;
    default: AddShake(0, 0); return;
  }
}

bool CameraController::ObjectInScreen(Vec3 position) const { return ObjectInScreen(position, 0); }

// The offset narrows only the left and right edges. Points exactly on an edge count as inside.
bool CameraController::ObjectInScreen(Vec3 position, float offset) const {
  if (!left || !right || !top || !bottom) return false;
  return position.x >= left->Position().x + offset && position.x <= right->Position().x - offset &&
         position.y >= bottom->Position().y && position.y <= top->Position().y;
}

void CameraController::OnLateFrame() {
  FitResized();
  if (shakeDuration > 0) {
    // Each offset starts from originalPos, not from the current position, so the shake cannot
    // drift.
    GetNode()->SetPosition(ClampPosition(originalPos + Random::InsideUnitSphere() * shakeAmount));
    shakeDuration -= Time::deltaTime * decreaseFactor;
  } else {
    shakeDuration = 0;
    GetNode()->SetPosition(originalPos);
  }
}
