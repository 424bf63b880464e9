// Orthographic camera: a half-height in world units; the width follows the screen's shape.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 6.4f;  // half of the visible height, world units
  Color background{0.07f, 0.08f, 0.16f, 1};

  static Camera* Main();  // the first created camera still alive
  Vec3 ScreenToWorld(Vec2 screenPixelsBottomLeft) const;
  Vec2 WorldToScreen(Vec3 world) const;  // pixels, origin bottom-left
  float HalfWidth() const;
  Vec3 Center() const;        // the camera node's world position (rotation is ignored)
  static Vec2 ScreenSize();   // Engine's screen in pixels (1080 x 1920 before it is known)
  ~Camera() override;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace engine
