// Builds the state report from the live controller and scene.
#include "scene/GameStateReport.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/HandTutorialController.h"
#include "board/RaycasCheckFull.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "services/ReportObject.h"
#include "services/ServiceState.h"
#include "services/StoredKeys.h"
#include "ui/RotatorPopups.h"
#include "ui/UiStateReport.h"

using engine::Json;

namespace {
void AddNumber(std::string& text, int value, const char* after) {
  text += std::to_string(value);
  text += after;
}

// One fingerprint of what a game has come to: score, best, rotators, the placed board and the
// waiting pieces as they lie. A scripted game must end on the same one in every build.
std::string StateHash(const GameController& gc) {
  // The text hashed below is a plain list with separators, so neighbouring numbers cannot run
  // together: without them, 1 then 23 would read the same as 12 then 3.
  std::string text;
  AddNumber(text, GameController::Score(), "/");
  AddNumber(text, GameController::BestScore(), "/");
  AddNumber(text, GameController::NumRotate(), "/");
  // Only placed cells count. A block shown over a cell whose HasItem is false adds -1, and the
  // default colour is read rather than the current one, so a piece held over the board does not
  // change this part.
  for (auto* cell : gc.BoardItems)
    AddNumber(text, cell->HasItem && cell->CurBlock ? cell->CurBlock->idColorDefault : -1, ",");
  // An empty slot still adds its own mark, so one piece in slot 0 and the same piece in slot 2
  // give different texts. A piece with id 4, colour 2 and one quarter turn adds "/4:2:1".
  for (int u = 0; u < 3; ++u) {
    const Block* piece = gc.BlockInSlot(u);
    if (!piece) {
      text += "/-";
      continue;
    }
    text += "/";
    AddNumber(text, piece->id, ":");
    AddNumber(text, piece->ColorId(), ":");
    AddNumber(text, piece->quarterTurns, "");
  }
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The product wraps modulo 2^64, which is defined for unsigned types, and reading bytes as
  // unsigned char keeps a platform's signed char from changing the result.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  std::string hex(16, '0');
  // Digits are filled from the right, the lowest four bits first, so a small value keeps its
  // leading zeros and the text has 16 characters whatever the hash.
  for (int i = 15; i >= 0; --i, h >>= 4) hex[size_t(i)] = "0123456789abcdef"[h & 15];
  return hex;
}

// The saved game as stored, and where the tutorial and its hand are.
void AddSavedGameAndTutorial(ReportObject& s, const GameController& gc) {
  s.Put("isSavegame", gc.isSavegame);
  s.Put("loading", gc.objLoading && gc.objLoading->ActiveInHierarchy());
  s.Put("keyMap", StoredKeys::KeyMap.Get());
  s.Put("count_block_save", GameController::CountBlockSave());
  s.Put("Tutorial", GameController::NumberTutorial());
  s.Put("indexTut", gc.indexTut);
  s.Put("indexTutCurrent", gc.indexTutCurrent);
  ReportObject hand = s.Object("hand");
  // These keys start as null and are overwritten below only when a gesture is running, so a reader
  // finds them either way. "target" has no such default and is absent unless the hand has an end
  // node.
  hand.Put("gesture", nullptr);
  hand.Put("cell", nullptr);
  hand.Put("pos", nullptr);
  if (auto* h = HandTutorialController::instance) {
    auto g = h->CurrentGesture();
    if (g != HandTutorialController::Gesture::None) {
      hand.Put("gesture", g == HandTutorialController::Gesture::Move ? "move" : "point");
      hand.Point("pos", h->GetNode()->Position());
      if (h->posEnd) {
        hand.Put("target", h->posEnd->name);
        // The end node is matched by identity against the cells' nodes; "cell" stays null when the
        // hand points at something that is not a board cell.
        for (auto* cell : gc.BoardItems)
          if (cell->GetNode() == h->posEnd) hand.Put("cell", cell->index);
      }
    }
  }
}
}  // namespace

Json DescribeGameState() {
  Json state = Json::object();
  ReportObject s(state);
  // This may be null. The score, tutorial and rotator values below are static, so they are
  // reported before the pointer is tested.
  auto* gc = GameController::Instance;
  s.Put("Score", GameController::Score());
  s.Put("BestScore", GameController::BestScore());
  s.Put("isTutorial", GameController::isTutorial);
  s.Put("NumRotate", GameController::NumRotate());
  s.Put("timeScale", engine::Time::timeScale);
  s.Put("notice", nullptr);
  AddServiceState(state);
  Json visible = Json::array();
  // With no controller the play keys get idle values, so readers need no special case for them.
  // The hash, the error and the saved game and tutorial keys are left out.
  if (!gc) {
    s.Put("IsPlaying", false);
    s.Put("IsLock", false);
    s.Put("CountBlock", 0);
    s.Put("comboEat", 0);
    s.Put("isRotateOn", false);
    s.Array("board");
    s.Array("preview");
    s.Put("slots", Json::array({nullptr, nullptr, nullptr}));
    AddServiceVisible(visible);
    s.Put("visible", std::move(visible));
    DescribeScreens(state);
    DescribeRotatorPopups(state);
    return state;
  }
  s.Put("IsPlaying", gc->IsPlaying);
  s.Put("IsLock", gc->IsLock);
  s.Put("CountBlock", gc->CountBlock);
  s.Put("comboEat", gc->comboEat);
  s.Put("isRotateOn", gc->isRotateOn);
  // `board` is what is placed; `preview` is what a held piece shows over it right now: its
  // colour on the cells it would land on and on the placed cells of lines it would complete.
  Json board = Json::array(), preview = Json::array();
  // Cells of the lines listed in lst, gathered only while a piece is held. A cell that several
  // probes list is kept once, and the loop below needs just a membership test.
  std::set<const BackgroundItem*> shownLines;
  if (gc->_curBlock)
    for (auto* probe : gc->lst) shownLines.insert(probe->Items.begin(), probe->Items.end());
  for (auto* cell : gc->BoardItems) {
    // Take a block with default colour 2 and current colour 5. On a cell not yet filled it gives
    // board -1 and preview 5; placed in a shown line, 2 and 5; placed elsewhere, 2 and -1.
    const BlockItem* item = cell->CurBlock;
    board.push_back(cell->HasItem && item ? item->idColorDefault : -1);
    if (!item)
      preview.push_back(-1);
    else if (!cell->HasItem)
      preview.push_back(item->idColor);
    else
      preview.push_back(shownLines.count(cell) ? item->idColor : -1);
  }
  s.Put("board", std::move(board));
  s.Put("preview", std::move(preview));
  Json& slots = s.Array("slots");
  for (int u = 0; u < 3; ++u) {
    Block* piece = gc->BlockInSlot(u);
    // A null keeps the place of an empty slot, so the array index remains the slot number.
    if (!piece) {
      slots.push_back(nullptr);
      continue;
    }
    ReportObject slot = ReportObject::Append(slots);
    slot.Put("id", piece->id);
    slot.Put("color", piece->ColorId());
    slot.Put("CanUse", piece->CanUse);
    slot.Put("IsRotate", piece->IsRotate);
    slot.Put("angle", piece->Angle());
    slot.Point("pos", piece->GetNode()->Position());
    Json& cells = slot.Array("cells");
    for (auto* item : piece->Items) cells.push_back(ReportPoint(item->GetNode()->Position()));
  }
  s.Put("hash", StateHash(*gc));
  if (gc->_bgItemInGameContainer && gc->_bgItemInGameContainer->ActiveInHierarchy())
    visible.push_back("Board");
  AddServiceVisible(visible);
  s.Put("visible", std::move(visible));
  DescribeScreens(state);
  DescribeRotatorPopups(state);
  // The key exists only when there is an error text; its absence means none was recorded.
  if (!gc->contentError.empty()) s.Put("error", gc->contentError);
  AddSavedGameAndTutorial(s, *gc);
  return state;
}

Json DescribeCell(int index) {
  auto* gc = GameController::Instance;
  // The sign is tested before the cast, since -1 as size_t would become a huge index. A missing
  // controller gives the same error answer as a bad index.
  if (!gc || index < 0 || index >= static_cast<int>(gc->BoardItems.size()))
    return {{"error", "no board cell " + std::to_string(index)}};
  return {{"pos", ReportPoint(gc->BoardItems[static_cast<size_t>(index)]->GetNode()->Position())}};
}
