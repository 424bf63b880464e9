// Fits the orthographic camera so the visible width is 7.2 units on every screen shape,
// pins it at rest, places the four edge markers, and carries a small camera shake.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"

namespace engine {
class Camera;
class Node;
}

enum class CameraShakeType { None = 0, Light = 1, Medium = 2, Heavy = 3 };

class CameraController : public engine::Singleton<CameraController> {
 public:
  float defaultCameraSize = 6.4f;
  // The least half-height shown; a squatter screen than that shows more width instead.
  float minHalfHeight = 0;
  engine::Node* left = nullptr;
  engine::Node* right = nullptr;
  engine::Node* top = nullptr;
  engine::Node* bottom = nullptr;
  float marginLeft = -1000, marginRight = 1000, marginTop = 1000, marginBottom = -1000;
  float horzExtent = 0, vertExtent = 0;
  float shakeDuration = 0;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;
  engine::Vec3 originalPos;
  engine::Camera* _camera = nullptr;

  void Init();
  void SetCameraSize();
  // After a resize: the view keeps the height it was built for, and grows taller when the
  // window becomes too narrow to show the column's width.
  void FitResized();
  // The view's height against the one the scene was laid out for (1 until a narrowing).
  float ViewGrowth() const { return builtHalfHeight_ > 0 ? vertExtent / builtHalfHeight_ : 1.0f; }
  void InitMargin();
  engine::Vec3 ClampPosition(engine::Vec3 pos) const;
  void AddShake(float amount, float duration);
  void AddShake(CameraShakeType type);
  bool ObjectInScreen(engine::Vec3 position) const;
  bool ObjectInScreen(engine::Vec3 position, float offset) const;

  void OnCreate() override;
  void OnLateFrame() override;
  bool IsAnimating() const override { return shakeDuration > 0; }

 private:
  float builtHalfHeight_ = 0;  // what the scene was laid out for
  float fittedRatio_ = 0;      // the screen's height / width the view last fitted
};
