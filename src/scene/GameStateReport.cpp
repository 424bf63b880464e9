// Builds the state report from the live controller and scene.
#include "scene/GameStateReport.h"

#include <cstdint>
#include <set>
#include <string>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/HandTutorialController.h"
#include "board/RaycasCheckFull.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "services/ServiceState.h"
#include "ui/RotatorPopups.h"
#include "ui/UiStateReport.h"

using engine::Json;

namespace {
Json Point(engine::Vec3 p) { return Json::array({p.x, p.y}); }

// One fingerprint of what a game has come to: score, best, rotators, the placed board and the
// waiting pieces as they lie. A scripted game must end on the same one in every build.
std::string StateHash(const GameController& gc) {
  std::string text = std::to_string(GameController::Score()) + "/" +
                     std::to_string(GameController::BestScore()) + "/" +
                     std::to_string(GameController::NumRotate()) + "/";
  for (auto* cell : gc.BoardItems)
    text += std::to_string(cell->HasItem && cell->CurBlock ? cell->CurBlock->idColorDefault : -1) + ",";
  for (int u = 0; u < 3; ++u) {
    const Block* piece = gc.BlockInSlot(u);
    text += piece ? "/" + std::to_string(piece->id) + ":" + std::to_string(piece->ColorId()) + ":" +
                        std::to_string(piece->quarterTurns)
                  : "/-";
  }
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) hex[size_t(i)] = "0123456789abcdef"[h & 15];
  return hex;
}

// The saved game as stored, and where the tutorial and its hand are.
void AddSavedGameAndTutorial(Json& s, const GameController& gc) {
  s["isSavegame"] = gc.isSavegame;
  s["loading"] = gc.objLoading && gc.objLoading->ActiveInHierarchy();
  s["keyMap"] = engine::Settings::GetString(GameController::keyDataMap, "");
  s["count_block_save"] = GameController::CountBlockSave();
  s["Tutorial"] = GameController::NumberTutorial();
  s["indexTut"] = gc.indexTut;
  s["indexTutCurrent"] = gc.indexTutCurrent;
  Json hand = {{"gesture", nullptr}, {"cell", nullptr}, {"pos", nullptr}};
  if (auto* h = HandTutorialController::instance) {
    auto g = h->CurrentGesture();
    if (g != HandTutorialController::Gesture::None) {
      hand["gesture"] = g == HandTutorialController::Gesture::Move ? "move" : "point";
      hand["pos"] = Point(h->GetNode()->Position());
      if (h->posEnd) {
        hand["target"] = h->posEnd->name;
        for (auto* cell : gc.BoardItems)
          if (cell->GetNode() == h->posEnd) hand["cell"] = cell->index;
      }
    }
  }
  s["hand"] = hand;
}
}  // namespace

Json DescribeGameState() {
  Json s = Json::object();
  auto* gc = GameController::Instance;
  s["Score"] = GameController::Score();
  s["BestScore"] = GameController::BestScore();
  s["isTutorial"] = GameController::isTutorial;
  s["NumRotate"] = GameController::NumRotate();
  s["timeScale"] = engine::Time::timeScale;
  s["notice"] = nullptr;
  AddServiceState(s);
  Json visible = Json::array();
  if (!gc) {
    s["IsPlaying"] = false;
    s["IsLock"] = false;
    s["CountBlock"] = 0;
    s["comboEat"] = 0;
    s["isRotateOn"] = false;
    s["board"] = Json::array();
    s["preview"] = Json::array();
    s["slots"] = Json::array({nullptr, nullptr, nullptr});
    AddServiceVisible(visible);
    s["visible"] = visible;
    DescribeScreens(s);
    DescribeRotatorPopups(s);
    return s;
  }
  s["IsPlaying"] = gc->IsPlaying;
  s["IsLock"] = gc->IsLock;
  s["CountBlock"] = gc->CountBlock;
  s["comboEat"] = gc->comboEat;
  s["isRotateOn"] = gc->isRotateOn;
  // `board` is what is placed; `preview` is what a held piece shows over it right now: its
  // colour on the cells it would land on and on the placed cells of lines it would complete.
  Json board = Json::array(), preview = Json::array();
  std::set<const BackgroundItem*> shownLines;
  if (gc->_curBlock)
    for (auto* probe : gc->lst) shownLines.insert(probe->Items.begin(), probe->Items.end());
  for (auto* cell : gc->BoardItems) {
    const BlockItem* item = cell->CurBlock;
    board.push_back(cell->HasItem && item ? item->idColorDefault : -1);
    if (!item)
      preview.push_back(-1);
    else if (!cell->HasItem)
      preview.push_back(item->idColor);
    else
      preview.push_back(shownLines.count(cell) ? item->idColor : -1);
  }
  s["board"] = board;
  s["preview"] = preview;
  Json slots = Json::array();
  for (int u = 0; u < 3; ++u) {
    Block* piece = gc->BlockInSlot(u);
    if (!piece) {
      slots.push_back(nullptr);
      continue;
    }
    Json cells = Json::array();
    for (auto* item : piece->Items) cells.push_back(Point(item->GetNode()->Position()));
    slots.push_back({{"id", piece->id},
                     {"color", piece->ColorId()},
                     {"CanUse", piece->CanUse},
                     {"IsRotate", piece->IsRotate},
                     {"angle", piece->Angle()},
                     {"pos", Point(piece->GetNode()->Position())},
                     {"cells", cells}});
  }
  s["slots"] = slots;
  s["hash"] = StateHash(*gc);
  if (gc->_bgItemInGameContainer && gc->_bgItemInGameContainer->ActiveInHierarchy()) visible.push_back("Board");
  AddServiceVisible(visible);
  s["visible"] = visible;
  DescribeScreens(s);
  DescribeRotatorPopups(s);
  if (!gc->contentError.empty()) s["error"] = gc->contentError;
  AddSavedGameAndTutorial(s, *gc);
  return s;
}

Json DescribeCell(int index) {
  auto* gc = GameController::Instance;
  if (!gc || index < 0 || index >= static_cast<int>(gc->BoardItems.size()))
    return {{"error", "no board cell " + std::to_string(index)}};
  return {{"pos", Point(gc->BoardItems[static_cast<size_t>(index)]->GetNode()->Position())}};
}
