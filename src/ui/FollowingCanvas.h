// Screen-shape fitting of the interface canvas and, where a scene asks for it, the camera.
// The game scene sizes its camera with CameraController and leaves fitCamera off.
#pragma once
#include "engine/core/Component.h"

class FollowingCanvas : public engine::Component {
 public:
  // The canvas matches the screen's width (0) or height (1).
  float matchWidthOrHeight = 0;
  float aspect = 0;       // screen height / width in pixels, taken at creation
  bool fitCamera = true;  // off where another component decides the camera's size

  // The rule itself: match height below an aspect of 1.5, width from 1.5 up; the camera's
  // half-height keeps a visible width of 7.2 units on tall screens and is 7.2 otherwise.
  static float MatchFor(float aspect);
  static float CameraHalfHeightFor(float aspect);

  void OnCreate() override;
};
