// Watching a record: a board dealt from the record's seed, whose pieces the player of the
// record (ReplayPlayer) turns, carries and drops through the same steps as a finger.
#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

void GameController::StartReplay(std::uint64_t seed) {
  StopGame();
  isReplay = true;
  ResetForStart(true);
  isSavegame = false;
  dealer.Reset(seed);
  CreateThreeBlock();
}

bool GameController::ReplayTurn(int slot) {
  Block* piece = BlockInSlot(slot);
  if (!isReplay || !piece || IsNoneRotation(piece->id) || piece->Items.size() < 2) return false;
  if (piece->RotateIcon) piece->RotateIcon->SetActive(true);
  piece->RotateBlock();
  return true;
}

namespace {
// Where the piece's node stands when its first cell lies on `cell`, at full size.
Vec3 AimOf(Block* piece, BackgroundItem* cell) {
  const float s = piece->GetNode()->localScale.x;
  Vec3 o0 = s != 0 ? (piece->Items[0]->GetNode()->Position() - piece->GetNode()->Position()) / s : Vec3();
  return cell->GetNode()->Position() - o0;
}
}  // namespace

bool GameController::ReplayAim(int slot, int cell, float seconds) {
  Block* piece = BlockInSlot(slot);
  if (!isReplay || IsLock || !piece || piece->Items.empty() || cell < 0 ||
      cell >= static_cast<int>(BoardItems.size()))
    return false;
  piece->ActiveBlock();
  tween::Move(piece->GetNode(), AimOf(piece, BoardItems[static_cast<size_t>(cell)]), seconds)
      .SetEase(Ease::OutQuad);
  return true;
}

bool GameController::ReplayDrop(int slot, int cell) {
  Block* piece = BlockInSlot(slot);
  if (!isReplay || IsLock || !piece || piece->Items.empty() || cell < 0 ||
      cell >= static_cast<int>(BoardItems.size()))
    return false;
  tween::Kill(piece->GetNode());
  piece->GetNode()->localScale = Vec3(1, 1, 1);
  piece->GetNode()->SetPosition(AimOf(piece, BoardItems[static_cast<size_t>(cell)]));
  piece->UpdateBlock();
  if (!piece->IsPlacable) {
    piece->MoveToContainer();
    return false;
  }
  PlacePiece(piece);
  return true;
}

void GameController::StopReplay() {
  if (!isReplay) return;
  StopGame();
  isReplay = false;
  IsPlaying = false;
  Time::Thaw(FreezeReason::Paused);
  Time::SetSpeed(1);
  SetScore(0);
}
