// Play without a pointer: 1 2 3 or Tab choose a waiting piece, the arrows move it a cell at a
// time over the board with the landing preview, Enter or Space drops it, R turns it.
#include <algorithm>
#include <cmath>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/GameAnnouncer.h"
#include "board/GameController.h"
#include "board/HandTutorialController.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"

using namespace engine;
using K = Input::Key;

namespace {

// How far the piece's cells reach, in columns and rows, from its first cell.
struct Footprint {
  int minC = 0, maxC = 0, minR = 0, maxR = 0;
};

Footprint FootprintOf(const Block& piece, float pitch) {
  Footprint f;
  if (piece.Items.empty() || pitch <= 0) return f;
  const Vec3 first = piece.Items[0]->GetNode()->Position();
  const float step = std::max(piece.GetNode()->localScale.x, 0.01f) * pitch;
  for (auto* item : piece.Items) {
    const Vec3 d = item->GetNode()->Position() - first;
    const int dc = int(std::floor(d.x / step + 0.5f)), dr = int(std::floor(-d.y / step + 0.5f));
    f.minC = std::min(f.minC, dc), f.maxC = std::max(f.maxC, dc);
    f.minR = std::min(f.minR, dr), f.maxR = std::max(f.maxR, dr);
  }
  return f;
}

}  // namespace

bool GameController::HandleKeys() {
  // A piece lifted by the pointer stays the pointer's until it lets go.
  if (!keyHand_ && (Input::PointerHeld() || _curBlock)) return false;
  int slot = -1;
  if (Input::KeyPressed(K::Digit1)) slot = 0;
  if (Input::KeyPressed(K::Digit2)) slot = 1;
  if (Input::KeyPressed(K::Digit3)) slot = 2;
  if (Input::KeyPressed(K::Tab)) {
    // The next slot that holds a piece, from the one chosen last.
    for (int k = 1; k <= 3 && slot < 0; ++k) {
      const int s = ((keySlot_ < 0 ? -1 : keySlot_) + k + 3) % 3;
      if (BlockInSlot(s)) slot = s;
    }
  }
  if (slot >= 0) ChooseSlot(slot);
  if (Input::KeyPressed(K::R) && isRotateOn) {
    Block* piece = keyHand_ ? _curBlock : (keySlot_ >= 0 ? BlockInSlot(keySlot_) : nullptr);
    if (piece) {
      TapPiece(piece);
      keyAnnounce_ = true;
    }
  }
  if (!keyHand_ || !_curBlock) return slot >= 0;
  if (Input::KeyPressed(K::Left)) MoveKeyCursor(-1, 0);
  if (Input::KeyPressed(K::Right)) MoveKeyCursor(1, 0);
  if (Input::KeyPressed(K::Up)) MoveKeyCursor(0, -1);
  if (Input::KeyPressed(K::Down)) MoveKeyCursor(0, 1);
  if (Input::KeyPressed(K::Enter) || Input::KeyPressed(K::Space)) {
    PlaceKeyPiece();
    return true;
  }
  FollowKeyCursor(false);
  return true;
}

void GameController::ChooseSlot(int slot) {
  Block* piece = BlockInSlot(slot);
  if (keyHand_ && _curBlock == piece && piece) return;
  if (keyHand_) ReturnKeyPiece();
  keySlot_ = slot;
  if (!piece) return;
  if (!piece->CanUse) {
    GameAnnouncer::PieceChosen(slot, *piece, GameAnnouncer::Landing::Unusable, -1, -1);
    return;
  }
  _curBlock = piece;
  keyHand_ = true;
  piece->ActiveBlock();
  if (isTutorial && !isDoingTutRotation && HandTutorialController::instance)
    HandTutorialController::instance->SetKill();
  keyAnnounce_ = true;
  FollowKeyCursor(true);
}

int GameController::SlotOf(const Block* piece) const {
  for (int s = 0; s < 3; ++s)
    if (piece && BlockInSlot(s) == piece) return s;
  return -1;
}

float GameController::BoardPitch() const {
  if (BoardItems.size() < 2) return 0.82f;
  return (BoardItems[1]->GetNode()->Position() - BoardItems[0]->GetNode()->Position()).Length();
}

void GameController::MoveKeyCursor(int dc, int dr) {
  keyCol_ += dc;
  keyRow_ += dr;
  keyAnnounce_ = true;
  // Shown at once; the preview follows at its own pace.
  FollowKeyCursor(false);
}

void GameController::FollowKeyCursor(bool forcePreview) {
  Block* piece = _curBlock;
  if (!piece || piece->Items.empty() || BoardItems.size() < size_t(BoardSize) * size_t(BoardSize)) return;
  const float pitch = BoardPitch();
  const Footprint f = FootprintOf(*piece, pitch);
  // The whole piece stays over the board, also after a turn changed its footprint.
  keyCol_ = std::clamp(keyCol_, -f.minC, BoardSize - 1 - f.maxC);
  keyRow_ = std::clamp(keyRow_, -f.minR, BoardSize - 1 - f.maxR);
  Node* node = piece->GetNode();
  const float scale = std::max(node->localScale.x, 0.01f);
  const Vec3 firstOffset = (piece->Items[0]->GetNode()->Position() - node->Position()) / scale;
  const Vec3 cell = BoardItems[size_t(keyCol_ + keyRow_ * BoardSize)]->GetNode()->Position();
  Vec3 at = cell - firstOffset;
  at.z = node->Position().z;
  node->SetPosition(at);
  const float now = static_cast<float>(Time::realtimeSinceStartup);
  if (forcePreview || now - lastTimeCheckBlockMove >= intervalCheckBlockMove) {
    lastTimeCheckBlockMove = now;
    piece->UpdateBlock();
    piece->ResetItemFull();
    DisplayCanClear();
    // Said once the preview has caught up with the move (it waits for the piece to grow).
    if (keyAnnounce_ && node->localScale.x == 1.0f &&
        !(piece->BlocksContain && tween::IsPlaying(piece->BlocksContain))) {
      keyAnnounce_ = false;
      // Where it lands: the top-left corner of the cells it covers.
      GameAnnouncer::PieceChosen(
          keySlot_, *piece,
          piece->IsPlacable ? GameAnnouncer::Landing::Fits : GameAnnouncer::Landing::Blocked,
          keyRow_ + f.minR, keyCol_ + f.minC);
    }
  }
}

void GameController::PlaceKeyPiece() {
  Block* piece = _curBlock;
  if (!piece) return;
  // A drop waits for a running turn to come to rest on its right angle.
  if (piece->BlocksContain && tween::IsPlaying(piece->BlocksContain)) return;
  // A drop at once after the choice: the piece is shown at full size where it lands.
  tween::Kill(piece->GetNode());
  piece->GetNode()->localScale = Vec3(1, 1, 1);
  FollowKeyCursor(true);
  _curBlock = nullptr;
  keyHand_ = false;
  keyAnnounce_ = false;
  DropOrReturn(piece);
}

void GameController::ReturnKeyPiece() {
  Block* piece = _curBlock;
  _curBlock = nullptr;
  keyHand_ = false;
  keyAnnounce_ = false;
  if (!piece) return;
  ResetListClear();
  piece->MoveToContainer();
  if (isTutorial && !isDoingTutRotation) SetHandTutorial(indexTutCurrent, timeSpawnHandTut);
}
