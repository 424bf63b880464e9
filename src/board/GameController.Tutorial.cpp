// The first-run tutorial: three scripted boards (TutorialBoards.h), each with one offered
// piece and the hand showing the move; drops count only on the board's target cells.
#include <algorithm>

#include "board/BackgroundItem.h"
#include "board/GameController.h"
#include "board/GameEvents.h"
#include "board/HandTutorialController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "services/FirebaseAnalyticsHelper.h"

using namespace engine;

namespace {

// Runs one tutorial step after the delay. Step 0 lays the first board directly; steps 1 and 2 call
// ReplayGame first and lay their board two frame ends later; a higher step calls ReplayGame and
// then ends the tutorial.
Routine StepTut(GameController* gc, float time, int indexTutInput) {
  co_await WaitSeconds(time);  // 0: the next frame
  // Without rotation board 1 is skipped. NextTutorial has already raised indexTut during the wait,
  // so input 1 becomes 2 here.
  if (indexTutInput == 1 && !gc->isEnableRotate) {
    indexTutInput = gc->indexTut;
    Log::Info("Index Tut_________" + std::to_string(indexTutInput));
  }
  // Stored after the skip, so the hand routines that read it later match the board really shown.
  gc->indexTutCurrent = indexTutInput;
  if (indexTutInput == 0) {
    gc->ShowTutorialBoard(0);
    co_return;
  }
  gc->ReplayGame();
  co_await WaitEndOfFrame{};
  if (indexTutInput == 1 || indexTutInput == 2) {
    co_await WaitEndOfFrame{};
    gc->ShowTutorialBoard(indexTutInput);
    co_return;
  }
  gc->EndTutorial();
}

// Indexes 0 to 2 lead the hand from the middle slot to that board's target cell, 3 points at the
// rotate button, and 4 shows the slot with no target.
Routine HandLater(GameController* gc, int index, float timeWait) {
  if (auto* hand = HandTutorialController::instance) hand->SetKill();
  co_await WaitSeconds(timeWait);
  // Looked up again, because the hand may have gone or been replaced during the wait.
  auto* hand = HandTutorialController::instance;
  if (!hand || gc->_listSpawnPos.size() < 2) co_return;
  Node* slot = gc->_listSpawnPos[1];
  auto cell = [gc](int i) -> Node* {
    return i >= 0 && i < static_cast<int>(gc->BoardItems.size()) ? gc->BoardItems[static_cast<size_t>(i)]->GetNode()
                                                                  : nullptr;
  };
  switch (index) {
    case 0: hand->SetTut(slot, cell(gc->indexPosHandTut1)); break;
    case 1: hand->SetTut(slot, cell(gc->indexPosHandTut2)); break;
    case 2: hand->SetTut(slot, cell(gc->indexPosHandTut3)); break;
    case 3: hand->SetTut(gc->_btnRotateOff); break;
    case 4: hand->SetTut(slot); break;
    default: break;
  }
}

}  // namespace

// The step number is copied before the counter moves on, so with rotation enabled successive calls
// run steps 0, 1, 2 and then 3, which ends the tutorial.
void GameController::NextTutorial() {
  int indexTutInput = indexTut;
  float time = indexTut == 0 ? 0.0f : timeNextTut;
  SpawnStepTut(time, indexTutInput);
  indexTut += 1;
}

void GameController::SpawnStepTut(float time, int indexTutInput) { StartRoutine(StepTut(this, time, indexTutInput)); }

// A board outside 0 to 2, such as the -1 from EndTutorial, clears the tip and hides both labels.
void GameController::ShowTutorialWords(int board) {
  // Board 2 has the rotate button and its own hints; the others get one short line.
  static const char* const kTips[] = {"Drag the piece to fill the row", "",
                                      "Fill two rows and two columns at once"};
  const bool running = board >= 0 && board <= 2;
  if (txtTutorialTip) {
    txtTutorialTip->text = running ? kTips[board] : "";
    txtTutorialTip->GetNode()->SetActive(running && *kTips[board]);
  }
  if (txtTutorialStep) {
    // Without rotation the second board is skipped: two steps.
    static const char* const kSteps[] = {"STEP 1/3", "STEP 2/3", "STEP 3/3",
                                         "STEP 1/2", "STEP 2/2", "STEP 2/2"};
    const bool rotateShown =
        (_btnRotateOn && _btnRotateOn->ActiveSelf()) || (_btnRotateOff && _btnRotateOff->ActiveSelf());
    // The second half of the table serves play without rotation: board 2 reads entry 5, "STEP
    // 2/2".
    if (running) txtTutorialStep->text = kSteps[board + (isEnableRotate ? 0 : 3)];
    txtTutorialStep->GetNode()->Parent()->SetActive(running && !rotateShown);
  }
}

// Lays the cells, offers one piece, sets the target cells and starts the hand. A failed layout
// returns early, leaving the previous targets and words in place.
void GameController::ShowTutorialBoard(int board) {
  using namespace TutorialBoards;
  auto layOut = [this](const std::vector<int>& cells, const std::vector<int>& colours) {
    std::string fault = SpawnBoxInMap(cells, &colours);
    if (!fault.empty()) Log::Error("the tutorial board cannot be laid out: " + fault);
    return fault.empty();
  };
  if (board == 0) {
    if (_btnRotateOff) _btnRotateOff->SetActive(false);
    if (_btnRotateOn) _btnRotateOn->SetActive(false);
    if (!layOut(dataTut1, dataTut1Color)) return;
    SpawnOneItem(indexPrefabTut1, PINK);
    arrayConrrectTemp = dataTut1BoxChose;
    SetHandTutorial(indexTutCurrent, timeSpawnHandTut);
  } else if (board == 1) {
    if (_btnRotateOff) _btnRotateOff->SetActive(true);
    if (_btnRotateOn) _btnRotateOn->SetActive(false);
    if (!layOut(dataTut2, dataTut2Color)) return;
    SpawnOneItem(indexPrefabTut2, PINK);
    arrayConrrectTemp = dataTut2BoxChose;
    SetHandTutorial(3, timeSpawnHandTut);
    isTutActiveRotation = true;
    // While this is set, choosing or returning a piece by keyboard leaves the hand alone, so it
    // stays on the rotate button.
    isDoingTutRotation = true;
  } else {
    if (!layOut(dataTut3, dataTut3Color)) return;
    SpawnOneItem(indexPrefabTut3, BLUE);
    arrayConrrectTemp = dataTut3BoxChose;
    SetHandTutorial(indexTutCurrent, timeSpawnHandTut);
    Log::Info("Tut 2");
    // With board 1 skipped, indexTut is still 2 here; raising it to 3 makes the next step end the
    // tutorial instead of repeating this board.
    if (!isEnableRotate) indexTut += 1;
  }
  // Comes last because the step label depends on whether a rotate button is active, which the
  // branches above may change.
  ShowTutorialWords(board);
}

void GameController::EndTutorial() {
  SetNumberTutorial(1);
  // SaveGame stores nothing while isTutorial is set or isSavegame is clear, so both change before
  // the first real pieces are dealt.
  isTutorial = false;
  isSavegame = true;
  if (auto* hand = HandTutorialController::instance) hand->SetKill();
  if (objBtPause) objBtPause->SetActive(true);
  ShowTutorialWords(-1);
  BeginRecord();
  CreateThreeBlock();
  FirebaseAnalyticsHelper::LogEvent("CompleteTutorial");
  // The moment of "done": the screens show it over the fresh board.
  TellScreens([](GameEvents& e) { e.TutorialDone(); });
}

void GameController::SetHandTutorial(int index, float timeWait) { StartRoutine(HandLater(this, index, timeWait)); }

// Every target cell must be among the chosen ones, in any order; extra chosen cells do not matter.
// Targets {3, 4} accept {4, 3, 5} but refuse {3}. An empty target list accepts everything, as does
// play outside the tutorial.
bool GameController::IsCheckCorrectTut(const std::vector<int>& arrayCorrect, const std::vector<int>& listChose) const {
  if (!isTutorial) return true;
  for (int c : arrayCorrect)
    if (!IsExitsInList(listChose, c)) return false;
  return true;
}

bool GameController::IsExitsInList(const std::vector<int>& listCheck, int paracheck) {
  return std::find(listCheck.begin(), listCheck.end(), paracheck) != listCheck.end();
}
