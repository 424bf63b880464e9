/*
 * Keeps its node's x and y scale equal to the camera's view growth, 1 without a camera.
 */
#include "ui/ScreenCover.h"

#include "engine/core/Node.h"
#include "ui/CameraController.h"

using namespace engine;

void ScreenCover::Follow() {
  auto* cam = CameraController::Instance();
  const float grow = cam ? cam->ViewGrowth() : 1.0f;
  if (GetNode()->localScale.x != grow) GetNode()->localScale = Vec3(grow, grow, 1);
}
