// Piece cell behaviour: preview, landing, clearing fade and the game-over grey.
#include "board/BlockItem.h"

#include "board/BackgroundItem.h"
#include "board/DataStatic.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

// Carries one piece cell from its pooled copy to a landed board cell and back to the pool. The
// preview links it to a board cell through _bg; landing moves the node under that board cell and
// drops the link, and the clearing fade ends by despawning the node. ApplyBlock does nothing
// unless AddToGround has set _bg first. OnEnable resets the look for reuse, while OnDisable stops
// the tweens and withdraws a point that is still pending.
void BlockItem::SetDefaulSprite(const Sprite* sprite, int id) {
  DefaultSprite = sprite;
  if (Render) Render->sprite = sprite;
  idColor = idColorDefault = id;
}

// DefaultSprite and idColorDefault are left alone, so ResetToDefaultSprite can undo this preview
// colour.
void BlockItem::SetClearSprite(const Sprite* sprite, int id) {
  if (Render) Render->sprite = sprite;
  idColor = id;
}

void BlockItem::ResetToDefaultSprite() {
  if (Render) Render->sprite = DefaultSprite;
  idColor = idColorDefault;
}

void BlockItem::AddToGround(BackgroundItem* ground) {
  if (_bg && _bg != ground) {
    _bg->RemoveBlockItem(this);
    _bg = nullptr;
  }
  _bg = ground;
  if (ground) ground->AddBlockItem(this);
}

void BlockItem::RemoveFromGround() {
  if (!_bg) return;
  // A board cell whose HasItem is set is left untouched; only this side of the link is dropped.
  if (!_bg->HasItem) _bg->RemoveBlockItem(this);
  _bg = nullptr;
}

void BlockItem::ApplyBlock() {
  BackgroundItem* ground = _bg;
  if (!ground) return;
  Node* node = GetNode();
  Node* target = ground->GetNode();
  node->SetParent(target, true);
  if (Render) {
    Render->sortingLayer = DataStatic::SORT_CELLS;
    Render->sortingOrder = 0;
  }
  SetEffect(true);
  tween::Move(node, target->Position(), 0.1f);
  if (auto* gc = GameController::Instance) gc->listPosItemApply.push_back(target->Position());
  // The shine is a look, not game state: it ends on real time even when the game is frozen.
  Extensions::StartRealDelayAction(node, 0.5f, [this] { SetEffect(false); });
  ground->ApplyBlock(this);
  // With the link gone, a later AddToGround or RemoveFromGround cannot unregister the landed cell.
  _bg = nullptr;
}

void BlockItem::ClearBlockWhenClearRow(float delay) {
  if (!Render) return;
  // A save made before the fade starts still counts this cell's point.
  if (auto* gc = GameController::Instance; gc && !pointPending) {
    // The flag keeps a second call before the fade starts from counting this cell twice.
    pointPending = true;
    ++gc->pendingClearPoints;
  }
  tween::Color(Render, Color::Clear(), 1.0f)
      .SetDelay(delay)
      .SetEase(Ease::Linear)
      .OnStart([this] {
        // Cleared first, so an OnDisable during the fade no longer takes the point back.
        pointPending = false;
        if (auto* gc = GameController::Instance) {
          gc->SpawnBreakEffect(GetNode()->Position(), idColor);
          gc->AddClearedCellPoint();
        }
      })
      .OnComplete([this] {
        if (PoolingBlock::Pool) PoolingBlock::Pool->Despawn(GetNode());
      });
}

void BlockItem::ShowGameoverEffect() {
  SetGrayScale(true, 0);
  _gameoverEffect = tween::Float(0, 1, 1.5f, [this](float v) { SetGrayScale(true, v); }, this)
                        .SetEase(Ease::Linear)
                        .Id();
}

void BlockItem::DisableEffect() {
  // OnEnable switches both effects on and then calls this, so they stay on until the frame ends.
  Extensions::StartActionEndOfFrame(this, [this] {
    SetEffect(false);
    SetGrayScale(false, 0);
  });
}

void BlockItem::SetEffect(bool on) {
  Effect = on;
  if (Render) {
    Render->shine = on ? 1.0f : 0.0f;
    Render->shineTime = 0;
  }
}

void BlockItem::SetGrayScale(bool on, float amount) {
  GrayScale = on;
  grayScaleAmount = amount;
  if (Render) Render->greyscale = on ? amount : 0.0f;
}

void BlockItem::OnEnable() {
  if (Render) {
    Render->color = Color::White();
    Render->sortingLayer = DataStatic::SORT_CELLS;
    Render->sortingOrder = 0;
  }
  _bg = nullptr;
  GetNode()->localEuler = Vec3(0, 0, 0);
  SetEffect(true);
  DisableEffect();
  SetGrayScale(true, 0);
}

void BlockItem::OnDisable() {
  if (pointPending) {
    pointPending = false;
    if (auto* gc = GameController::Instance; gc && gc->pendingClearPoints > 0) --gc->pendingClearPoints;
  }
  // Three targets, because the landing move runs on the node, the fade on Render and the grey on
  // this component. A tween left running would act on a cell already back in the pool.
  tween::Kill(GetNode());
  tween::Kill(Render);
  tween::Kill(this);
  if (_gameoverEffect) {
    TweenManager::Kill(_gameoverEffect);
    _gameoverEffect = 0;
  }
}

void BlockItem::OnFrame() {
  // The sweep runs across the cell once per 0.5 s of shine.
  if (Effect && Render) Render->shineTime += Time::unscaledDeltaTime * 2.0f;
}
