// Fits the canvas (and optionally the main camera) to the screen's shape once, at creation.
#include "ui/FollowingCanvas.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using namespace engine;

float FollowingCanvas::MatchFor(float a) { return a < 1.5f ? 1.0f : 0.0f; }

float FollowingCanvas::CameraHalfHeightFor(float a) { return a > 1.5f ? a * 3.6f : 7.2f; }

void FollowingCanvas::OnCreate() {
  Vec2 screen = Camera::ScreenSize();
  aspect = screen.x > 0 ? screen.y / screen.x : 0;
  Log::Info("Aspect = " + engine::Json(aspect).dump());
  matchWidthOrHeight = MatchFor(aspect);
  if (fitCamera)
    if (Camera* cam = Camera::Main()) cam->orthographicSize = CameraHalfHeightFor(aspect);
}
