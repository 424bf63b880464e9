// Piece behaviour: preview, fit test, placement, pick-up, return and quarter turns.
#include "board/Block.h"

#include <cmath>

#include "board/Accessibility.h"
#include "board/BackgroundItem.h"
#include "board/BlockItem.h"
#include "board/DataStatic.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Tween.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "board/GameEvents.h"
#include "board/rules/Rotation.h"

using namespace engine;

namespace {
// Carries a piece between its slot and the board. ActiveBlock enlarges it for the drag, then
// UpdateBlock looks up the board cell under each piece cell and sets or clears the landing. The
// piece ends in ApplyBlock, which gives its cells to the board, or goes home through
// MoveToContainer or SnapToContainer. All of them walk Items, so InitItem must fill it first;
// placement leaves it empty.
Collider2D* PointQuery(Vec3 p, std::uint32_t mask) {
  RaycastHit2D hit = Physics2D::Raycast(p.xy(), Vec2(0, 0), 10.0f, mask);
  return hit.collider;
}
BackgroundItem* CellOf(Collider2D* c) { return c ? c->GetNode()->GetComponent<BackgroundItem>() : nullptr; }
}  // namespace

// Inactive children are skipped, so the active ones define the piece's shape.
void Block::InitItem() {
  Items.clear();
  if (!BlocksContain) return;
  for (Node* child : BlocksContain->Children())
    if (child->ActiveSelf())
      if (auto* item = child->GetComponent<BlockItem>()) Items.push_back(item);
}

void Block::InitItemPrefab() { InitItem(); }

void Block::SetSprite(const Sprite* sprite, int idColor) {
  for (auto* item : Items) item->SetDefaulSprite(sprite, idColor);
}

void Block::ActiveBlock() {
  if (IsRotate && RotateIcon) RotateIcon->SetActive(false);
  tween::Kill(GetNode());
  tween::Scale(GetNode(), Vec3(1, 1, 1), Accessibility::Motion(0.3f));
  for (auto* item : Items) item->GetNode()->localScale = vector3ScaleMove;
  SetCellsSorting(DataStatic::SORT_HAND, 0);
}

void Block::UpdateBlock() {
  // No preview until the growth tween has reached exactly 1: at scale 0.5 a cell's offset of 1 is
  // only 0.5, so the query would meet the wrong board cell.
  if (GetNode()->localScale.x != 1.0f) return;
  auto* gc = GameController::Instance;
  int free = 0;
  for (size_t i = 0; i < Items.size(); ++i) {
    Collider2D* c = PointQuery(Items[i]->GetNode()->Position(), _layerCheck);
    if (i == 0) {
      // The first cell stands for the whole piece: the clear list is reset when the collider under
      // it changes, not on every update.
      if (c != _curBgIngame && gc) gc->ResetListClear();
      _curBgIngame = c;
    }
    if (BackgroundItem* cell = CellOf(c); cell && !cell->HasItem) ++free;
  }
  // The empty check matters because 0 free of 0 cells would otherwise count as a fit.
  if (free == static_cast<int>(Items.size()) && !Items.empty()) {
    if (GameController::isTutorial) GameController::listChoseBox.clear();
    for (auto* item : Items) {
      BackgroundItem* ground = CellOf(PointQuery(item->GetNode()->Position(), _layerCheck));
      if (ground && GameController::isTutorial) GameController::listChoseBox.push_back(ground->index);
      item->AddToGround(ground);
    }
    IsPlacable = true;
  } else {
    if (gc) gc->ResetListClear();
    // One blocked or missing board cell withdraws the whole preview, so a piece never shows a
    // partial landing.
    for (auto* item : Items) item->RemoveFromGround();
    IsPlacable = false;
  }
}

void Block::ResetItemFull() {
  for (auto* item : Items) item->GetNode()->localScale = vector3ScaleMove;
}

// Tests a fit with the first cell at `position`, without moving the piece. Offsets are divided by
// the piece's scale, so a piece resting at 0.5 is tested at full size: a cell 0.4 from the centre
// counts as 0.8.
bool Block::CheckAbleUse(Vec3 position) {
  if (Items.empty()) return false;
  float s = GetNode()->localScale.x;
  if (s == 0) return false;
  Vec3 self = GetNode()->Position();
  Vec3 o0 = (Items[0]->GetNode()->Position() - self) / s;
  Vec3 origin = position - o0;
  for (auto* item : Items) {
    Vec3 o = (item->GetNode()->Position() - self) / s;
    BackgroundItem* cell = CellOf(PointQuery(origin + o, _layerCheck));
    if (!cell || cell->HasItem) return false;
  }
  return true;
}

void Block::ApplyBlock(bool isOffSound) {
  if (auto* gc = GameController::Instance) {
    gc->listPosItemApply.clear();
    gc->listBgBlockCurrentApply.clear();
  }
  // The loop walks a copy, so it does not depend on Items staying unchanged while cells are
  // applied.
  std::vector<BlockItem*> cells = Items;
  for (auto* item : cells) {
    item->ApplyBlock();
    tween::Scale(item->GetNode(), Vec3(1, 1, 1), 0.3f);
  }
  // Emptied before the despawn, so the pooled piece keeps no pointers to cells that now belong to
  // the board.
  Items.clear();
  if (PoolingBlock::Pool) PoolingBlock::Pool->Despawn(GetNode());
  if (!isOffSound) TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::PutItem); });
}

void Block::MoveToContainer() {
  TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::BlockBack); });
  tween::Kill(GetNode());
  tween::Scale(GetNode(), Vec3(0.5f, 0.5f, 0.5f), Accessibility::Motion(0.5f));
  if (Container) tween::Move(GetNode(), Container->Position(), Accessibility::Motion(0.3f));
  if (IsRotate && RotateIcon) RotateIcon->SetActive(true);
  // The cells return to full size because the piece itself shrinks to 0.5; keeping the drag scale
  // would shrink them twice.
  for (auto* item : Items) item->GetNode()->localScale = Vec3(1, 1, 1);
  SetCellsSorting(DataStatic::SORT_CELLS, 0);
  ForgetLanding();
}

// A piece back home keeps no landing from its last preview: until the next preview of a new
// drag it cannot be dropped (the preview waits for the pick-up's growth to end).
void Block::ForgetLanding() {
  for (auto* item : Items) item->RemoveFromGround();
  IsPlacable = false;
}

// The immediate, silent return: running tweens are killed first, or they would go on overwriting
// the scale and position set here.
void Block::SnapToContainer() {
  tween::Kill(GetNode());
  ForgetLanding();
  GetNode()->localScale = Vec3(0.5f, 0.5f, 0.5f);
  if (Container) GetNode()->SetPosition(Container->Position());
  if (IsRotate && RotateIcon) RotateIcon->SetActive(true);
  for (auto* item : Items) item->GetNode()->localScale = Vec3(1, 1, 1);
  SetCellsSorting(DataStatic::SORT_CELLS, 0);
}

void Block::SetCanUseState() {
  CanUse = true;
  for (auto* item : Items)
    if (item->Render) item->Render->color = Color::White();
}

void Block::SetCannotUseState() {
  CanUse = false;
  for (auto* item : Items)
    if (item->Render) item->Render->color = CannotUseStateColor;
}

void Block::RotateBlock() {
  TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::Click); });
  if (!BlocksContain) return;
  Node* contain = BlocksContain;
  // The turn is counted, not read back from a float angle, so the refund never misses.
  float from = quarterTurns * 90.0f;
  // Wraps after four turns: from 3 the angle runs 270 to 360, the count becomes 0, and the
  // completion writes 0 degrees.
  quarterTurns = (quarterTurns + 1) % 4;
  // Captured by value, so the completion uses this turn's count whatever the field holds by then.
  const int turns = quarterTurns;
  contain->localEuler = Vec3(0, 0, from);
  tween::Float(
      from, from + 90.0f, 0.1f, [contain](float v) { contain->localEuler = Vec3(0, 0, v); }, contain)
      .SetEase(Ease::Linear)
      .OnComplete([this, turns] {
        BlocksContain->localEuler = Vec3(0, 0, turns * 90.0f);
        for (auto* item : Items) item->GetNode()->SetEuler(Vec3(0, 0, 0));
        auto* gc = GameController::Instance;
        if (gc) {
          // Asked only once the turn has ended, because a fit test reads the cells' positions and
          // these are final only now.
          if (gc->CheckAbleBlock(this))
            SetCanUseState();
          else
            SetCannotUseState();
        }
        bool halfTurnShape = gc && gc->IsRotation2(id);
        if (rules::TurnRefunds(turns, halfTurnShape)) {
          // A replay gives no turn back to the player's stored count, though the piece still loses
          // its turned state below.
          if (gc && !GameController::isReplay) GameController::SetNumRotate(GameController::NumRotate() + 1);
          IsRotate = false;
          if (RotateIcon) RotateIcon->SetActive(false);
        }
      });
  // Marks the piece as turned, which makes ActiveBlock hide the icon and both ways home show it
  // again.
  IsRotate = true;
}

float Block::Angle() const { return quarterTurns * 90.0f; }

// The first cell answers for all, since SetSprite gives every cell the same colour; -1 means the
// piece has no cells.
int Block::ColorId() const { return Items.empty() ? -1 : Items[0]->idColorDefault; }

void Block::OnEnable() {
  IsPlacable = false;
  IsRotate = false;
  quarterTurns = 0;
  if (RotateIcon) RotateIcon->SetActive(false);
}

// Turn tweens run on BlocksContain, not on the piece's node, so both are killed; otherwise a
// turn's completion could act on a piece already put away.
void Block::OnDisable() {
  tween::Kill(GetNode());
  if (BlocksContain) tween::Kill(BlocksContain);
}

void Block::SetCellsSorting(int layer, int order) {
  for (auto* item : Items)
    if (item->Render) {
      item->Render->sortingLayer = layer;
      item->Render->sortingOrder = order;
    }
}
