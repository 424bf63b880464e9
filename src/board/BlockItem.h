// One cell of a piece: its colour sprite, the preview it casts on a board cell, landing,
// the fade when its line clears, and the grey look at game over.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
class BackgroundItem;

class BlockItem : public engine::Component {
 public:
  BackgroundItem* _bg = nullptr;
  engine::SpriteRenderer* Render = nullptr;
  const engine::Sprite* DefaultSprite = nullptr;
  int idColor = 0;
  int idColorDefault = 0;
  // The shine sweep and the greyscale are effects drawn by Render; these say whether they
  // are switched on and how far the greyscale has gone.
  bool Effect = false;
  bool GrayScale = false;
  float grayScaleAmount = 0;
  std::uint64_t _gameoverEffect = 0;  // id of the running greyscale tween, 0 = none
  bool pointPending = false;  // cleared, its point comes when its fade starts

  void SetDefaulSprite(const engine::Sprite* sprite, int idColor);
  void SetClearSprite(const engine::Sprite* sprite, int idColor);
  void ResetToDefaultSprite();
  void AddToGround(BackgroundItem* ground);
  void RemoveFromGround();
  void ApplyBlock();
  void ClearBlockWhenClearRow(float delay);
  void ShowGameoverEffect();
  void DisableEffect();

  void SetEffect(bool on);
  void SetGrayScale(bool on, float amount);

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  bool IsAnimating() const override { return Effect && Render; }  // the shine sweep
};
