// The game controller: creation, the input loop, the flow of a game, the board grid, line
// clearing and scoring, dealing and game over, and rotate mode.
#include "board/GameController.h"

#include <algorithm>
#include <array>
#include <functional>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/BoardItemPool.h"
#include "board/Accessibility.h"
#include "board/BoardModel.h"
#include "board/DataStatic.h"
#include "board/EffectBonus.h"
#include "board/GameAnnouncer.h"
#include "board/EffectScore.h"
#include "board/HandTutorialController.h"
#include "board/PoolingBlock.h"
#include "board/PoolingEffect.h"
#include "board/RaycasCheckFull.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Extensions.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"
#include "board/GameEvents.h"
#include "board/rules/Dealer.h"
#include "board/rules/Scoring.h"

using namespace engine;

// --- score, best score, counters -------------------------------------------------------------

void GameController::SetScore(int value) {
  // Out-of-range values are pulled back to 0 or MAX_SCORE, so a negative value gives 0. Listeners
  // are told on every call, even when the score did not change.
  _score = value < 0 ? 0 : (value > DataStatic::MAX_SCORE ? DataStatic::MAX_SCORE : value);
  if (OnScoreChanged) OnScoreChanged();
}

void GameController::AddScore(int points) { SetScore(AddWithin(_score, points, 0, DataStatic::MAX_SCORE)); }

int GameController::BestScore() { return StoredKeys::BestScore.Get(); }

// With no platform set this does nothing, so score and rotator code may call it without checking
// first.
void GameController::KeepStoreFromEviction() {
  if (Engine::HasPlatform()) Engine::GetPlatform().GetStorage().KeepFromEviction();
}

// A reset to zero does not ask the storage to be kept. The value is stored before the event fires,
// so a listener that calls BestScore() reads the new one.
void GameController::SetBestScore(int value) {
  if (value > 0) KeepStoreFromEviction();
  StoredKeys::BestScore.Set(value);
  if (OnBestScoreChanged) OnBestScoreChanged();
}

int GameController::NumRotate() { return StoredKeys::NumRotate.Get(); }

// The one writer of the count: it shows the new count wherever the count is shown.
void GameController::SetNumRotate(int value) {
  // The store is written first because ShowNumRotate reads the count back from it. The controller
  // may not exist yet; the screens are told either way.
  StoredKeys::NumRotate.Set(value);
  if (auto* gc = Instance) gc->ShowNumRotate();
  TellScreens([](GameEvents& e) { e.RotatorsChanged(); });
}

void GameController::ShowNumRotate() {
  const std::string t = std::to_string(NumRotate());
  if (_txtNumberRotateOff) _txtNumberRotateOff->text = t;
  if (_txtNumberRotateOn) _txtNumberRotateOn->text = t;
}

int GameController::NumberTutorial() { return StoredKeys::Tutorial.Get(); }

// Tutorial progress is written out at once, so it does not wait for some later save.
void GameController::SetNumberTutorial(int value) {
  StoredKeys::Tutorial.Set(value);
  Settings::Save();
}

// --- engine hooks --------------------------------------------------------------------------------

void GameController::OnCreate() {
  Instance = this;
  Time::targetFrameRate = 60;
  Time::runInBackground = false;
  // The resting place is taken before a shake can move the container; ResetForStart and ShakeCam
  // both put the container back here.
  if (_bgItemInGameContainer) _bgItemInGameContainerDefaultPosition = _bgItemInGameContainer->localPosition;
}

void GameController::OnStart() {
  ShowNumRotate();
  // The flag follows the stored progress at every scene start, so a profile that was marked
  // done from outside is not held in the tutorial by a flag left from before.
  isTutorial = NumberTutorial() == 0;
  if (isTutorial) ToggleRotate(false);
  // The stored switch counts only with at least one rotator left and the tutorial behind the
  // player. With a stored 1 but no rotators, rotate mode starts off.
  ToggleRotate(NumRotate() > 0 && !isTutorial && StoredKeys::IsRotateOn.Get() == 1);
  // The cells are built once per scene. The container stays hidden until ResetForStart shows it,
  // and StopGame hides it again.
  InitBgBoard();
  if (_bgItemInGameContainer) _bgItemInGameContainer->SetActive(false);
  InitBlocksPrefab();
  ShowCellSymbols(Accessibility::ColourBlind());
}

void GameController::OnAppPause(bool paused) {
  if (!paused) return;
  // The finger may be gone by the time the app is back: the drag ends here.
  ReturnPieceInHand();
  // A press still down at the pause is voided: OnFrame ignores it until its release, so coming
  // back cannot lift or drop a piece by accident.
  if (Input::PointerHeld()) pressCovered_ = true;
  SaveGame();
}

// The scene is torn down node by node: the game is saved while it is still whole.
void GameController::OnSceneUnload() {
  // Set before the save, so OnDestroy does not save a second time from a scene that is already
  // partly gone.
  savedAtUnload_ = true;
  Guarded("saving the game", [this] { SaveGame(); });
}

void GameController::OnDestroy() {
  if (!savedAtUnload_) Guarded("saving the game", [this] { SaveGame(); });
  // Cleared only while it still points here; a controller created in the meantime keeps its
  // registration.
  if (Instance == this) Instance = nullptr;
}

// --- input loop ------------------------------------------------------------------------------------

Vec3 GameController::GetMousePosition() {
  // Without a main camera the raw screen coordinates stand in for world ones. The z is always -1,
  // so a dragged piece keeps one depth apart from _moveOffset.
  Vec2 screen = Input::PointerScreen();
  Vec3 world = Camera::Main() ? Camera::Main()->ScreenToWorld(screen) : Vec3(screen.x, screen.y, 0);
  _tempMousePosition = Vec3(world.x, world.y, -1);
  return _tempMousePosition;
}

// A ray with zero direction works as a point test under the pointer. It hits the slot, not the
// piece, and the piece is taken as the slot's first child; an empty slot gives null.
Block* GameController::QuerySlotPiece() {
  Vec3 p = GetMousePosition();
  RaycastHit2D hit = Physics2D::Raycast(p.xy(), Vec2(0, 0), 10.0f, _setPositionLayer);
  if (!hit.collider) return nullptr;
  Node* slot = hit.collider->GetNode();
  if (slot->ChildCount() == 0) return nullptr;
  return slot->Child(0)->GetComponent<Block>();
}

void GameController::OnFrame() {
  // A press that began over a popup, a screen or a button is never a pick, a drop or a tap,
  // even when the popup is gone by its release; a piece in hand goes back when one opens.
  // A frozen game (a video on screen) takes no touches either.
  // A record playing back is the only hand on the board.
  if (isReplay) return;
  const bool covered = (IsInputCovered && IsInputCovered()) || Time::timeScale == 0;
  // Decided once, on the frame the press begins, and kept for the whole press: sliding off a
  // button later does not turn the press into a drag.
  if (Input::PointerPressed()) pressCovered_ = covered || Input::PressedButton() != nullptr;
  if (covered || pressCovered_) {
    ReturnPieceInHand();
    keyHand_ = false;
    // A popup that opened during a press voids the whole press, even once it is closed.
    pressCovered_ = Input::PointerHeld() && !Input::PointerReleased();
    // On the release frame the flag has just dropped, but this return still swallows that release,
    // so HandleRelease does not see it.
    return;
  }
  // IsLock covers the time from a drop to the end of RunPostDrop, when the lines and slots are
  // still being settled.
  if (!IsPlaying || IsLock) return;
  // Keys and the pointer take turns: a press takes a piece lifted by keys back first.
  if (keyHand_ && Input::PointerPressed()) ReturnKeyPiece();
  if (HandleKeys()) return;
  if (Input::PointerPressed()) {
    // HandleRelease measures the tap against this place and time.
    _mouseDownPosition = GetMousePosition();
    _mouseDownTime = Input::PointerPressTime();
  } else if (Input::PointerHeld()) {
    // The slot is queried on each held frame while the hand is empty, so a press that starts
    // beside a slot and slides onto it still lifts the piece.
    if (!_curBlock) {
      _curBlock = QuerySlotPiece();
      if (_curBlock) {
        // A piece that may not be used is let go again at once and stays in its slot; the hand is
        // empty, which HandleRelease relies on for taps.
        if (_curBlock->CanUse) {
          _curBlock->ActiveBlock();
          GameAnnouncer::PieceChosen(SlotOf(_curBlock), *_curBlock, GameAnnouncer::Landing::Lifted, -1, -1);
        } else {
          _curBlock = nullptr;
        }
      }
      if (isTutorial && !isDoingTutRotation && HandTutorialController::instance)
        HandTutorialController::instance->SetKill();
    }
    if (_curBlock) {
      _mousePosition = GetMousePosition();
      _curBlock->GetNode()->SetPosition(_mousePosition + _moveOffset);
      float now = static_cast<float>(Time::realtimeSinceStartup);
      // The piece follows the pointer on each frame, but the costlier landing and line checks run
      // at most once per intervalCheckBlockMove. The clock is real time, so the time scale does
      // not stretch the interval.
      if (now - lastTimeCheckBlockMove >= intervalCheckBlockMove) {
        lastTimeCheckBlockMove = now;
        _curBlock->UpdateBlock();
        _curBlock->ResetItemFull();
        DisplayCanClear();
      }
    }
  }
  // Tested apart from the press and hold branches, so a press and release that fall within one
  // frame still count as a tap.
  if (Input::PointerReleased()) HandleRelease();
}

// Harmless with an empty hand, so callers need no check. The hand is emptied first, then the shown
// lines get their own sprites back, then the piece travels home.
void GameController::ReturnPieceInHand() {
  if (!_curBlock) return;
  Block* piece = _curBlock;
  _curBlock = nullptr;
  ResetListClear();
  piece->MoveToContainer();
}

void GameController::HandleRelease() {
  Vec3 up = GetMousePosition();
  // Screen-to-world round-off (far below a pixel) must not make a 0.5 move a tap.
  bool near = (up.xy() - _mouseDownPosition.xy()).Length() < tapMaxDistance - 1e-3f;
  // Taken from the input's own press and release times, not from frame times, so a slow frame does
  // not make a quick tap look long.
  bool quick = Input::PointerReleaseTime() - _mouseDownTime < tapMaxSeconds;
  if (_curBlock) {
    Block* piece = _curBlock;
    _curBlock = nullptr;
    // A finger's tap lasts several frames and lifts the piece: in rotate mode it still turns it.
    if (isRotateOn && near && quick) {
      // The piece goes home in one step, not by a glide, because HandleTap finds it again through
      // the slot under the pointer.
      ResetListClear();
      piece->SnapToContainer();
      HandleTap();
      return;
    }
    DropOrReturn(piece);
    return;
  }
  // With nothing in hand only the distance counts, not the time. This is how a piece that does not
  // fit, and so cannot be lifted, can still be turned in rotate mode until it does.
  if (!isRotateOn || !near) return;
  HandleTap();
}

// A drop needs both a landing place and, through IsCheckCorrectTut, the agreement of the tutorial.
// Otherwise the piece returns and nothing is scored, recorded or locked.
void GameController::DropOrReturn(Block* piece) {
  if (piece->IsPlacable && IsCheckCorrectTut(arrayConrrectTemp, listChoseBox)) {
    PlacePiece(piece);
  } else {
    ResetListClear();
    piece->MoveToContainer();
    // Lifting the piece removed the tutorial hand in OnFrame; a failed drop brings it back for the
    // same step.
    if (isTutorial && !isDoingTutRotation) SetHandTutorial(indexTutCurrent, timeSpawnHandTut);
  }
}

// Each active, enabled cell is worth one point, so a piece of four cells adds 4. Points for full
// lines come later, from CheckFull.
void GameController::PlacePiece(Block* piece) {
  int n = 0;
  for (auto* item : piece->Items)
    if (item->GetNode()->ActiveInHierarchy() && item->Enabled()) ++n;
  AddScore(n);
  // Must come before ApplyBlock: the record reads the piece's container, turns and the board cell
  // under its first item while the piece is still as the player held it.
  RecordDrop(piece);
  piece->ApplyBlock(false);
  CountBlock += 1;
  // Input stays shut until RunPostDrop opens it 0.3 seconds later, so no second drop can land on a
  // board whose lines are not yet cleared.
  IsLock = true;
  WaitAppBlock();
}

void GameController::HandleTap() {
  if (Block* piece = QuerySlotPiece()) TapPiece(piece);
}

void GameController::TapPiece(Block* piece) {
  // In the tutorial one turn is enough: after isActionRotation is set, further taps are ignored.
  if (IsNoneRotation(piece->id) || (isTutorial && isActionRotation)) return;
  // A tap during a running quarter turn is dropped, so a piece always rests on a right angle.
  if (piece->BlocksContain && tween::IsPlaying(piece->BlocksContain)) return;
  if (piece->IsRotate) {
    // This piece is already paid for, so more turns are free. With 3 rotators, the first tap on a
    // piece leaves 2, and a second tap on the same piece still leaves 2.
    piece->RotateBlock();
  } else if (NumRotate() <= 0 || piece->Items.size() < 2) {
    // Reached when a new turn cannot be bought, or when the piece has fewer than two cells and a
    // turn would change nothing.
    if (_getMoreRotateAnim) _getMoreRotateAnim->Play("Show");
  } else {
    piece->IsRotate = true;
    if (piece->RotateIcon) piece->RotateIcon->SetActive(true);
    SetNumRotate(NumRotate() - 1);
    piece->RotateBlock();
    if (isTutorial) {
      isActionRotation = true;
      SetHandTutorial(1, timeSpawnHandTut);
      isDoingTutRotation = false;
    }
  }
}

// --- game flow ---------------------------------------------------------------------------------------

RoutineHandle GameController::Later(float seconds, std::function<void()> action) {
  // Work that must die with the game goes through here, because StopGame cancels what this list
  // holds. Looks that may outlive it call StartDelayAction directly.
  RoutineHandle h = Extensions::StartDelayAction(this, seconds, std::move(action));
  // Finished handles are swept out on each call, so the list does not grow over a long game.
  gameActions_.erase(std::remove_if(gameActions_.begin(), gameActions_.end(),
                                    [](const RoutineHandle& r) { return !r.IsRunning(); }),
                     gameActions_.end());
  gameActions_.push_back(h);
  return h;
}

void GameController::CancelGameActions() {
  for (auto& h : gameActions_) h.Stop();
  gameActions_.clear();
}

void GameController::ResetForStart(bool resetPassedBest) {
  CountBlock = 0;
  // Any old record ends before a new one begins. Tutorial games and games being played back are
  // not recorded.
  recorder.Stop();
  if (NumberTutorial() != 0 && !isReplay) BeginRecord();
  if (_theHiddenBlockCanBeRotated) _theHiddenBlockCanBeRotated->SetActive(false);
  if (_bgItemInGameContainer) {
    // A shake still running would go on moving the container after the line below, so it is killed
    // first.
    tween::Kill(_bgItemInGameContainer);
    _bgItemInGameContainer->localPosition = _bgItemInGameContainerDefaultPosition;
  }
  // ReplayGame passes false here and so keeps the mark that the best score was passed; StartGame
  // clears it.
  if (resetPassedBest) isPassedBestScore = false;
  IsPlaying = true;
  boardInPlay_ = true;
  pendingClearPoints = 0;
  SetScore(0);
  IsLock = false;
  _curBlock = nullptr;
  keyHand_ = false;
  if (_bgItemInGameContainer) _bgItemInGameContainer->SetActive(true);
}

void GameController::StartGame(bool isPlayAnimationHeaderAndFooter) {
  // A content error stops the start before any state is touched. The warning is given once,
  // however often the player tries.
  if (!contentError.empty()) {
    // The fault itself was logged as the one error when the file was read.
    if (!reportedContentError_) Log::Warning("no game starts until the piece templates are fixed");
    reportedContentError_ = true;
    return;
  }
  ResetForStart(true);
  // The tutorial cannot be paused; its last step shows the button again.
  if (objBtPause) objBtPause->SetActive(NumberTutorial() != 0);
  if (NumberTutorial() == 0) {
    NextTutorial();
    return;
  }
  // A stored game is resumed by every path back to play (a relaunch, the in-game Home, the
  // pause popup's Home); only Replay and the end of a game delete it first.
  if (isFisrt || IsCheckSaved())
    LoadGame(isPlayAnimationHeaderAndFooter);
  else
    DealLater(isPlayAnimationHeaderAndFooter ? 0.6f : 0.0f);
  // From here StopGame may store the game; CheckGameOver takes that right away when no piece fits.
  isSavegame = true;
  TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::StartLevel); });
  if (isPlayAnimationHeaderAndFooter) TellScreens([](GameEvents& e) { e.PlayHeaderAndFooter(); });
}

// Zero or less deals before this returns. A delayed deal goes through Later, so leaving the game
// in the meantime cancels it.
void GameController::DealLater(float seconds) {
  if (seconds <= 0)
    CreateThreeBlock();
  else
    Later(seconds, [this] { CreateThreeBlock(); });
}

// The old game is torn down before the counters are zeroed. No pieces are dealt and no stored game
// is loaded here, so the slots are empty on return.
void GameController::ReplayGame() {
  StopGame();
  ResetForStart(false);
}

void GameController::BeginRecord() {
  // The dealer gets its fresh seed before the recorder takes it, so the record starts from the
  // same state that deals the pieces.
  dealer.Reset(Random::NextU64());
  recorder.Begin(dealer, Time::frameCount);
}

// A drop is described by its slot, the quarter turns of all three slots and the board index under
// the piece's first item. With slot 1 turned once and the others straight, the turns are 0, 1, 0.
void GameController::RecordDrop(Block* piece) {
  if (!recorder.Recording() || piece->Items.empty() || !piece->Items[0]->_bg) return;
  int slot = -1;
  std::array<int, 3> turns{0, 0, 0};
  for (int u = 0; u < 3; ++u) {
    if (u < static_cast<int>(_listSpawnPos.size()) && _listSpawnPos[u] == piece->Container) slot = u;
    if (Block* b = BlockInSlot(u)) turns[static_cast<size_t>(u)] = b->quarterTurns;
  }
  // A piece that belongs to none of the three slots cannot be described, and a record with a gap
  // could not be replayed, so recording ends.
  if (slot < 0) return recorder.Stop();
  // Written separately because the loop reads the slots, and a piece in hand need not be found
  // there.
  turns[static_cast<size_t>(slot)] = piece->quarterTurns;
  recorder.Drop(slot, turns, piece->Items[0]->_bg->index, Time::frameCount);
}

// Bit i stands for the cell with index i. On a board of eight columns, row 1, column 2 has index
// 10 and sets bit 10. The unsigned 64-bit one matters: shifting a plain int by 32 or more is
// undefined.
std::uint64_t GameController::BoardMask() const {
  std::uint64_t mask = 0;
  for (auto* cell : BoardItems)
    if (cell->HasItem && cell->index >= 0 && cell->index < 64) mask |= 1ull << cell->index;
  return mask;
}

std::string GameController::CurrentRecord() const {
  // Points already earned but not yet shown are added in. The last argument is false while a drop
  // is being settled.
  return recorder.Current(Score() + pendingClearPoints, BoardMask(), !IsLock);
}

void GameController::StopGame() {
  // Leaving by Menu: the last moment the cells and slots still hold the whole game.
  if (boardInPlay_ && isSavegame && !isTutorial) SaveGame();
  // Lowered before the pieces go, so a second call cannot store the emptied board over the saved
  // game.
  boardInPlay_ = false;
  recorder.Stop();
  // A waiting post-drop step or deal would otherwise run against a board whose pieces are back in
  // the pool.
  CancelGameActions();
  _curBlock = nullptr;
  keyHand_ = false;
  // The lines shown for a held piece belong to the stopped game: their cells go back now.
  lst.clear();
  // The cancelled RunPostDrop would have released this lock; without this line the next input
  // would stay blocked.
  IsLock = false;
  if (PoolingBlock::Pool) PoolingBlock::Pool->DespawnAll();
  if (_bgItemInGameContainer) _bgItemInGameContainer->SetActive(false);
}

void GameController::WaitAppBlock() { Later(0.3f, [this] { RunPostDrop(); }); }

void GameController::RunPostDrop() {
  // Every step is guarded on its own: whatever fails, the input must come back.
  linesLastDrop = 0;
  // Lines go first, because the cells they free can make room for a piece that did not fit, and
  // the game-over check below must see that room.
  Guarded("post-drop CheckFull", [this] { CheckFull(); });
  // The drop's worth in full: the wave adds the cleared cells' points over the next moments.
  GameAnnouncer::AfterDrop(Score() + pendingClearPoints, linesLastDrop);
  Guarded("post-drop deal", [this] {
    // An empty set is asked about before CheckGameOver, which reports the end when no slot holds a
    // piece.
    if (CheckEmptySet()) {
      if (NumberTutorial() != 0)
        CreateThreeBlock();
      else
        NextTutorial();
    } else if (CheckGameOver()) {
      Log::Info("GAMEOVER");
      if (_theHiddenBlockCanBeRotated) _theHiddenBlockCanBeRotated->SetActive(false);
      ShowGameover();
    }
  });
  // Released even after a game over; there IsPlaying, already false, is what keeps input out.
  IsLock = false;
  Guarded("post-drop rotate mode", [this] {
    // Spending the last rotator ends rotate mode here, after the drop, not at the moment of the
    // turn.
    if (NumRotate() <= 0 && _btnRotateOn && _btnRotateOn->ActiveSelf()) ToggleRotate(false);
  });
}

void GameController::ShowGameover() {
  IsPlaying = false;
  keyHand_ = false;
  GameAnnouncer::GameOver(Score() + pendingClearPoints);
  // A watched game ends as it looked, with no counter, record or popup: it stores nothing.
  if (!isReplay) {
    // The record takes the full score and the final board before the game-over effects start.
    recorder.GameOver(Score() + pendingClearPoints, BoardMask());
    StoredKeys::CountGameOver.Add(1);
    Settings::Save();
  }
  for (auto* cell : BoardItems)
    if (cell->CurBlock) cell->CurBlock->ShowGameoverEffect();
  TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::Gameover); });
  if (isReplay) return;
  // The wait leaves time for the game-over effects. It goes through Later, so a player who leaves
  // earlier does not get the popup over another screen.
  Later(3.5f, [this] {
    // Pause or a confirmation opened in the last moments of the game give way first.
    TellScreens([](GameEvents& e) { e.CloseForGameEnd(); });
    GameEvents* screens = GameEvents::Instance;
    // Only a strictly higher score counts: equalling the best leads straight to the game-over
    // popup. So does a screen set with no high-score popup.
    if (Score() > BestScore() && screens && screens->HasHighscorePopup()) {
      Log::Info("new high score " + std::to_string(Score()));
      // Stored as the popup opens: a player who leaves on it keeps the best.
      screens->DecideGameEnd();
      // The game-over popup is handed over as the follow-up, so the two are shown one after the
      // other.
      screens->OpenHighscore([] { TellScreens([](GameEvents& e) { e.ShowGameoverPopup(); }); });
    } else {
      Later(0.1f, [] {
        Log::Info("game over popup");
        TellScreens([](GameEvents& e) { e.ShowGameoverPopup(); });
      });
    }
  });
}

void GameController::InitBlocksPrefab() {
  for (auto* b : BlocksPrefabs) b->InitItemPrefab();
  PrepareDealLists();
}

// Resetting with the dealer's own seed starts the same sequence again from its beginning.
void GameController::PrepareDealLists() { dealer.Reset(dealer.Seed()); }

// --- board grid ----------------------------------------------------------------------------------------

void GameController::InitBgBoard() {
  BoardItems.clear();
  if (!_bgItemIngamePrefab || !BoardItemPool::Pool || !_bgItemInGameContainer) {
    Log::Error("the board cannot be built: its cell template, pool or container is missing");
    return;
  }
  float a = static_cast<float>(BoardSize);
  // The distance between cell centres: the two a cancel, so it is 0.8 plus a gap of 0.02, or 0.82
  // for any size.
  float b = a * 80.0f / a / 100.0f + 0.02f;
  // The offset that centres the grid on its container. With eight cells it is (2.87, -2.87), so
  // the first cell sits at x = -2.87 and the last at 7 * 0.82 - 2.87 = 2.87.
  Vec3 h = Vec3(b * a, -(b * a), 0) / 2.0f - Vec3(0.5f * b, -0.5f * b, 0);
  for (int i = 0; i < BoardSize; ++i) {
    for (int j = 0; j < BoardSize; ++j) {
      Node* node = BoardItemPool::Pool->Spawn(_bgItemIngamePrefab, _bgItemInGameContainer);
      node->localPosition = Vec3(b * j, -b * i, 0) - h;
      node->localPosition.z = 0;
      // The top row gives one downward probe per column and the left column one rightward probe
      // per row; the corner cell gives both. An 8 by 8 board has 16.
      if (i == 0) CreateRaycastFull(node->Position(), Vec3(0, -1, 0));
      if (j == 0) CreateRaycastFull(node->Position(), Vec3(1, 0, 0));
      auto* cell = node->GetComponent<BackgroundItem>();
      // Row by row from the top left. BoardMask, the drop record and GetNeighbor all count on this
      // order.
      cell->index = j + i * BoardSize;
      BoardItems.push_back(cell);
    }
  }
  // Started only after the whole grid stands, since a probe's line is incomplete before that.
  for (auto* probe : RaycasCheckFulls) probe->Init();
}

void GameController::CreateRaycastFull(Vec3 position, Vec3 direct) {
  Node* parent = GetNode()->Find("RaycastContainer");
  if (!parent) parent = GetNode();
  Node* node = parent->CreateChild(RaycasCheckFullPrefab ? RaycasCheckFullPrefab->name : "RaycasCheckFull");
  if (RaycasCheckFullPrefab) RaycasCheckFullPrefab->build(*node);
  // The probe starts 5 units behind its first cell, against its direction: a row probe to the left
  // of the board, a column probe above it.
  node->SetPosition(position - direct * 5.0f);
  auto* probe = node->GetComponent<RaycasCheckFull>();
  if (!probe) probe = node->AddComponent<RaycasCheckFull>();
  probe->Direct = direct;
  RaycasCheckFulls.push_back(probe);
}

// --- clearing --------------------------------------------------------------------------------------------

void GameController::DisplayCanClear() {
  // The completed lines are kept in lst so that ResetListClear can undo the preview. Their cells
  // borrow the sprite and colour of the held piece's first item.
  lst.clear();
  for (auto* probe : RaycasCheckFulls)
    if (probe->IsFull2()) lst.push_back(probe);
  if (lst.empty() || !_curBlock || _curBlock->Items.empty()) return;
  BlockItem* first = _curBlock->Items[0];
  const Sprite* sprite = first->Render ? first->Render->sprite : nullptr;
  for (auto* probe : lst)
    for (auto* cell : probe->Items)
      if (cell->CurBlock) {
        cell->CurBlock->SetClearSprite(sprite, first->idColor);
        cell->CurBlock->GetNode()->localScale = Vec3(1, 1, 1);
      }
}

// Gives the cells of the shown lines their own look back. lst itself stays filled here;
// DisplayCanClear rebuilds it at its next check.
void GameController::ResetListClear() {
  for (auto* probe : lst)
    for (auto* cell : probe->Items) {
      if (!cell->CurBlock) {
        Log::Error("++++++++++++++++a cell of a shown line holds no piece cell");
        return;
      }
      cell->CurBlock->ResetToDefaultSprite();
    }
}

bool GameController::IsCheckSameItem(Vec3 pos1, const std::vector<Vec3>& target) const {
  // Positions are compared with a tolerance because they are floats. 0.1 is far less than the 0.82
  // between cells, so neighbours are not mixed up.
  for (const Vec3& p : target)
    if (Vec3::Distance(pos1, p) < 0.1f) return true;
  return false;
}

void GameController::CheckFull() {
  std::vector<RaycasCheckFull*> full;
  for (auto* probe : RaycasCheckFulls)
    if (probe->IsFull()) full.push_back(probe);
  linesLastDrop = static_cast<int>(full.size());
  if (full.empty()) {
    // A drop that completes nothing breaks the combo.
    comboEat = 0;
    return;
  }
  // The bonus, picture and sound stop at 4 lines. Five full lines are treated as 4 there, while
  // linesLastDrop keeps 5 and all five are cleared.
  int lines = std::min(static_cast<int>(full.size()), 4);
  std::vector<Vec3> recorded;
  for (auto* probe : full)
    for (auto* cell : probe->Items) {
      if (cell->CurBlock) idColorEat = cell->CurBlock->idColor;
      Vec3 p = cell->GetNode()->Position();
      // Cells at the positions in listPosItemApply become the start of the clearing wave; the
      // other cells of the lines follow from them.
      if (IsCheckSameItem(p, listPosItemApply)) {
        recorded.push_back(p);
        listBgBlockCurrentApply.push_back(cell);
      }
    }
  Vec3 bonusPos(0, 0, 0);
  if (!recorded.empty()) {
    // The bonus appears at the mean of those start cells: x values 0.41 and 1.23 give 0.82. With
    // none found it stays at the origin.
    for (const Vec3& p : recorded) bonusPos += Vec3(p.x, p.y, 0);
    bonusPos = bonusPos / static_cast<float>(recorded.size());
    bonusPos.z = 0;
  }
  BonusScore(lines, bonusPos, idColorEat);
  // Only the picture is pushed inward near the side limits; the score text keeps the true centre.
  Vec3 picture = bonusPos;
  if (transLeftLimited && std::abs(picture.x - transLeftLimited->Position().x) < distanceBonusFxText)
    picture.x += distanceBonusFxText;
  if (transRightLimited && std::abs(picture.x - transRightLimited->Position().x) < distanceBonusFxText)
    picture.x -= distanceBonusFxText;
  SpawnBonusEffect(picture, lines);
  // Praise and shake are a look: they may run after the game has been stopped.
  Extensions::StartDelayAction(this, 0.2f, [this, lines] {
    if (lines >= 3) ShakeCam();
    if (lines == 2) TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::Perfect); });
    if (lines == 3) TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::Excellent); });
    if (lines == 4) TellScreens([](GameEvents& e) { e.PlaySound(GameEvents::Sound::Amazing); });
  });
  // What is left of the full lines, without the start cells, is what the wave has to reach.
  listBgBlockExplosion.clear();
  for (auto* probe : full)
    for (auto* cell : probe->Items)
      if (std::find(listBgBlockCurrentApply.begin(), listBgBlockCurrentApply.end(), cell) ==
          listBgBlockCurrentApply.end())
        listBgBlockExplosion.push_back(cell);
  ShowClearFullBlock();
  // Raised before the sound is asked for, so the first clear in a row passes 1.
  comboEat += 1;
  TellScreens([this, lines](GameEvents& e) { e.PlayEatSound(lines, comboEat); });
}

// The wave spreads in rings from the start cells. They go at 0.05 seconds, their neighbours at
// 0.13, the next ring at 0.21, each 0.08 later than the last. Only cells still waiting in
// listBgBlockExplosion join a ring.
void GameController::ShowClearFullBlock() {
  listBgBlockExplosionCurrent.clear();
  for (auto* cell : listBgBlockCurrentApply) {
    ExplosionBlock(cell, 0.05f);
    listBgBlockExplosionCurrent.push_back(cell);
  }
  float delay = 0.05f;
  int passes = 0;
  // The pass limit ends the loop if the waiting cells border no ring.
  while (!listBgBlockExplosion.empty() && passes++ < 10000) {
    listBgBlockExplosionNext.clear();
    for (auto* cell : listBgBlockExplosionCurrent) {
      GetNeighbor(cell->index);
      for (auto* n : listNeighborTemp) {
        auto it = std::find(listBgBlockExplosion.begin(), listBgBlockExplosion.end(), n);
        if (it == listBgBlockExplosion.end()) continue;
        listBgBlockExplosionNext.push_back(n);
        // Taken out once it joins, so a cell beside two members of the ring is not picked twice
        // through one entry.
        listBgBlockExplosion.erase(it);
      }
    }
    listBgBlockExplosionCurrent.clear();
    delay += 0.08f;
    for (auto* cell : listBgBlockExplosionNext) {
      listBgBlockExplosionCurrent.push_back(cell);
      ExplosionBlock(cell, delay);
    }
  }
}

void GameController::ExplosionBlock(BackgroundItem* bgBlock, float timeDelay) {
  // The cell is free at once; only the look waits for timeDelay. That lets RunPostDrop deal and
  // test for game over while the wave is still visible. A second call on a cell where two lines
  // cross finds it empty and changes nothing.
  bgBlock->HasItem = false;
  if (bgBlock->CurBlock) bgBlock->CurBlock->ClearBlockWhenClearRow(timeDelay);
  bgBlock->CurBlock = nullptr;
}

void GameController::GetNeighbor(int index) {
  listNeighborTemp.clear();
  auto add = [this](int i) {
    if (i >= 0 && i < static_cast<int>(BoardItems.size())) listNeighborTemp.push_back(BoardItems[i]);
  };
  // The edge tests keep a row from running into the next. Index 7, the right end of the top row,
  // gets 15 below and 6 to the left, but not 8, which starts the second row.
  if (index >= 8) add(index - 8);
  if (index < 56) add(index + 8);
  if (index % 8 != 0) add(index - 1);
  if (index % 8 != 7) add(index + 1);
}

// index is the number of lines. When the rules give it no bonus, neither the score nor the effect
// is touched.
void GameController::BonusScore(int index, Vec3 pos, int idColorBlock) {
  const int bonus = rules::LineBonus(index);
  if (bonus == 0) return;
  Log::Info("BonusScore=" + std::to_string(bonus));
  AddScore(bonus);
  SpawnScoreEffect(pos, "+" + std::to_string(bonus), idColorBlock);
}

void GameController::SpawnBonusEffect(Vec3 pos, int index) {
  // A single line gets no picture, only the score text.
  if (index <= 1 || !_bonusEffect || !PoolingEffect::Pool) return;
  Node* fx = PoolingEffect::Pool->Spawn(_bonusEffect, pos);
  if (auto* bonus = fx->GetComponent<EffectBonus>()) bonus->ShowBonus(index);
}

void GameController::SpawnScoreEffect(Vec3 pos, const std::string& str, int idColorBlock) {
  if (!_scoreEffect || !PoolingEffect::Pool) return;
  Node* fx = PoolingEffect::Pool->Spawn(_scoreEffect, pos);
  if (auto* score = fx->GetComponent<EffectScore>()) score->Init(pos, str, idColorBlock);
}

void GameController::SpawnBreakEffect(Vec3 pos, int idColor) {
  // A colour with no break effect of its own shows nothing.
  if (idColor < 0 || idColor >= static_cast<int>(_breakBlockEffect.size()) || !PoolingEffect::Pool) return;
  Node* fx = PoolingEffect::Pool->Spawn(_breakBlockEffect[idColor], pos);
  fx->SetActive(true);
}

void GameController::ShakeCam() {
  if (!_bgItemInGameContainer) return;
  // A new shake starts from the resting place; starting from the middle of an old one would leave
  // the board shifted.
  tween::Kill(_bgItemInGameContainer);
  _bgItemInGameContainer->localPosition = _bgItemInGameContainerDefaultPosition;
  const float strength = Accessibility::Shake(ShakeLeng);
  tween::ShakePosition(_bgItemInGameContainer, ShakeTime, Vec3(strength, strength, strength), ShakeVibrato,
                       ShakeRandomness, true);
}

// --- dealing and game over ---------------------------------------------------------------------------------

Block* GameController::BlockInSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(_listSpawnPos.size())) return nullptr;
  Node* s = _listSpawnPos[slot];
  if (!s || s->ChildCount() == 0) return nullptr;
  return s->Child(0)->GetComponent<Block>();
}

void GameController::RandomList1(std::vector<Block*>& list) {
  int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    int j = Random::Range(0, n);
    std::swap(list[i], list[j]);
  }
}

bool GameController::CheckCanAddToList(Block* obj, bool) const {
  for (auto* b : ListCreated)
    if (b->id == obj->id) return false;
  return true;
}

// The piece is tried at each free cell until one accepts it. A null piece fits nowhere.
bool GameController::CheckAbleBlock(Block* block) {
  if (!block) return false;
  for (auto* cell : BoardItems)
    if (!cell->HasItem && block->CheckAbleUse(cell->GetNode()->Position())) return true;
  return false;
}

// The bool only picks this overload; the answer is the same, as 1 or 0.
int GameController::CheckAbleBlock(Block* block, bool) { return CheckAbleBlock(block) ? 1 : 0; }

void GameController::BuildPiece(Block* piece, Block* templ, int slot, const Sprite* sprite, int idColor) {
  Node* node = piece->GetNode();
  Node* contain = piece->BlocksContain;
  if (contain) {
    // A pooled piece may come back still turned, so it is straightened before the template's cells
    // are laid out in it.
    contain->localEuler = Vec3(0, 0, 0);
    if (templ->BlocksContain)
      for (Node* child : templ->BlocksContain->Children()) {
        Node* cell = PoolingBlock::Pool->Spawn(ItemBlockPrefab, contain);
        cell->localPosition = child->localPosition;
        cell->localScale = Vec3(1, 1, 1);
        cell->localEuler = Vec3(0, 0, 0);
      }
  }
  Node* slotNode = _listSpawnPos[slot];
  node->localScale = Vec3(0.5f, 0.5f, 0.5f);
  node->SetParent(slotNode, false);
  // BlockInSlot and QuerySlotPiece read the slot's first child, so the piece must stand there.
  node->SetSiblingIndex(0);
  piece->Container = slotNode;
  piece->id = templ->id;
  piece->IsHard = templ->IsHard;
  // Runs after the cells are spawned, and SetSprite after it, so both work on the complete piece.
  piece->InitItem();
  piece->SetSprite(sprite, idColor);
  // A pooled node could still carry an old move. The new one starts 4 units below the slot and
  // slides up into place.
  tween::Kill(node);
  Vec3 target = slotNode->Position();
  node->SetPosition(target - Vec3(0, 4, 0));
  tween::Move(node, target, 0.3f).SetEase(Ease::OutBack);
}

void GameController::CreateThreeBlock() {
  // Checked as a whole before anything is drawn, so a missing part leaves the slots and the
  // dealer's sequence untouched.
  if (!PoolingBlock::Pool || !BlockPrefab || !ItemBlockPrefab || BlockAllPrefabs.empty() ||
      BlockItemSprites.size() < 3 || _listSpawnPos.size() < 3 || !dealer.Configured()) {
    Log::Error("no pieces can be dealt: the piece templates or sprites are missing");
    return;
  }
  BoardModel board;
  board.taken = BoardMask();
  // A slot that still holds a piece keeps it: its shape and colour count as drawn.
  Dealer::Slots slots;
  for (int u = 0; u < 3; ++u)
    if (Block* held = BlockInSlot(u)) slots[static_cast<size_t>(u)] = {held->id, held->ColorId()};
  // Deal fills in the slots, so this copy is what later tells held pieces from newly drawn ones.
  const Dealer::Slots before = slots;
  dealer.Deal(board, CountBlock, slots);
  ListCreated.clear();
  for (int u = 0; u < 3; ++u) {
    const Dealer::Piece& p = slots[static_cast<size_t>(u)];
    // Held pieces are listed too, so ListCreated describes the full set and not just the new ones.
    if (p.id >= 0 && p.id < static_cast<int>(BlockAllPrefabs.size()))
      ListCreated.push_back(BlockAllPrefabs[p.id]);
    // A slot that was already taken needs no building, and an id or colour outside the tables is
    // skipped.
    if (before[static_cast<size_t>(u)].id >= 0 || p.id < 0 ||
        p.id >= static_cast<int>(BlockAllPrefabs.size()) || p.colour < 0 ||
        p.colour >= static_cast<int>(BlockItemSprites.size()))
      continue;
    Node* pieceNode = PoolingBlock::Pool->Spawn(BlockPrefab);
    pieceNode->localScale = Vec3(1, 1, 1);
    BuildPiece(pieceNode->GetComponent<Block>(), BlockAllPrefabs[p.id], u, BlockItemSprites[p.colour],
               p.colour);
  }
  // Called for its marking of each piece as usable or not; the result is not used here.
  CheckGameOver();
}

void GameController::SpawnOneItem(int indexPrefab, int colorBlock) {
  if (indexPrefab < 0 || indexPrefab >= static_cast<int>(BlockAllPrefabs.size()) || !PoolingBlock::Pool) {
    Log::Error("SpawnOneItem: no piece template " + std::to_string(indexPrefab));
    return;
  }
  ListCreated.clear();
  int colour = Random::Range(0, static_cast<int>(BlockItemSprites.size()));
  // 10 asks for a random colour. Another value is used as given, and one outside the sprite table
  // leaves the piece without a sprite.
  if (colorBlock != 10) colour = colorBlock;
  Block* templ = BlockAllPrefabs[indexPrefab];
  ListCreated.push_back(templ);
  Node* pieceNode = PoolingBlock::Pool->Spawn(BlockPrefab);
  pieceNode->localScale = Vec3(1, 1, 1);
  const Sprite* sprite = colour >= 0 && colour < static_cast<int>(BlockItemSprites.size()) ? BlockItemSprites[colour] : nullptr;
  // A single piece goes to slot 1, the middle of the three.
  BuildPiece(pieceNode->GetComponent<Block>(), templ, 1, sprite, colour);
  CheckGameOver();
}

void GameController::SpawnOneItem(Block* objPrefab, int index, int idColor) {
  if (!objPrefab || !PoolingBlock::Pool || index < 0 || index > 2) return;
  Node* pieceNode = PoolingBlock::Pool->Spawn(BlockPrefab);
  pieceNode->localScale = Vec3(1, 1, 1);
  const Sprite* sprite = idColor >= 0 && idColor < static_cast<int>(BlockItemSprites.size()) ? BlockItemSprites[idColor] : nullptr;
  BuildPiece(pieceNode->GetComponent<Block>(), objPrefab, index, sprite, idColor);
  CheckGameOver();
}

void GameController::UpdateCenterOfAllBlock() {
  for (auto* t : BlocksPrefabs) {
    Node* root = t->GetNode();
    if (root->ChildCount() == 0) continue;
    // Subtracting the mean puts the children's centre on the root: x values 0 and 2 become -1 and
    // 1.
    Vec3 mean;
    for (Node* c : root->Children()) mean += c->localPosition;
    mean = mean / static_cast<float>(root->ChildCount());
    for (Node* c : root->Children()) c->localPosition -= mean;
  }
}

bool GameController::CheckEmptySet() const {
  for (int u = 0; u < static_cast<int>(_listSpawnPos.size()); ++u)
    if (BlockInSlot(u)) return false;
  return true;
}

// More than a question: it marks each piece and, when none fits, deletes the stored game. With all
// slots empty it also returns true, so ask CheckEmptySet first.
bool GameController::CheckGameOver() {
  bool any = false;
  for (int u = 0; u < static_cast<int>(_listSpawnPos.size()); ++u) {
    Block* piece = BlockInSlot(u);
    if (!piece) continue;
    if (CheckAbleBlock(piece)) {
      piece->SetCanUseState();
      // No early return here, because the remaining pieces still need their state set.
      any = true;
    } else {
      piece->SetCannotUseState();
      if (isEnableRotate && _theHiddenBlockCanBeRotated) _theHiddenBlockCanBeRotated->SetActive(true);
    }
  }
  if (any) return false;
  // A watched game's end must not take the player's own saved game with it.
  if (isReplay) return true;
  // Lowered along with the deletion, so StopGame does not write the finished game back.
  isSavegame = false;
  ClearSaveGameData();
  return true;
}

// --- rotators --------------------------------------------------------------------------------------------

bool GameController::IsRotation2(int templateId) const {
  return std::find(idRotaTion2.begin(), idRotaTion2.end(), templateId) != idRotaTion2.end();
}

bool GameController::IsNoneRotation(int templateId) const {
  return std::find(idNoneRotation.begin(), idNoneRotation.end(), templateId) != idNoneRotation.end();
}

void GameController::ToggleRotate(bool isOn, bool save) {
  if (!isEnableRotate) {
    // With rotation disabled both buttons are hidden and the stored switch is left alone.
    if (_btnRotateOn) _btnRotateOn->SetActive(false);
    if (_btnRotateOff) _btnRotateOff->SetActive(false);
    return;
  }
  // Happens once: switching on in this tutorial step uses up the flag and moves the hand to the
  // piece to be turned.
  if (isTutActiveRotation && isOn && isTutorial) {
    isTutActiveRotation = false;
    isDoingTutRotation = true;
    SetHandTutorial(4, timeSpawnHandTut);
  }
  // After that step the tutorial refuses to switch rotate mode off.
  if (!isTutActiveRotation && !isOn && isTutorial) return;
  isRotateOn = isOn;
  if (_btnRotateOn) _btnRotateOn->SetActive(isOn);
  if (_btnRotateOff) _btnRotateOff->SetActive(!isOn);
  if (isOn)
    ShowTabTheBlockToRotate();
  else
    HideTabTheBlockToRotate();
  StoredKeys::IsRotateOn.Set(isOn ? 1 : 0);
  // Callers that pass false for save still change the stored value, but leave writing it out to a
  // later save.
  if (save) Settings::Save();
}

void GameController::AddMoreRotate(int number) {
  if (number > 0) KeepStoreFromEviction();  // rotators earned are worth keeping
  // The total is held between 0 and kMostRotators; a negative number takes rotators away.
  SetNumRotate(AddWithin(NumRotate(), number, 0, StoredKeys::kMostRotators));
}

void GameController::ShowTabTheBlockToRotate() {
  if (!isEnableRotate || !_tapTheBlockToRotate) return;
  _tapTheBlockToRotate->SetActive(true);
  // Started directly and not through Later, so stopping the game does not leave the hint on
  // screen.
  Extensions::StartDelayAction(this, 5.0f, [this] { HideTabTheBlockToRotate(); });
}

void GameController::HideTabTheBlockToRotate() {
  if (_tapTheBlockToRotate) _tapTheBlockToRotate->SetActive(false);
}

// --- the automatic start of the first home visit -------------------------------------------------------

void GameController::PlaySavedGame() {
  // The automatic start happens once; later calls only hide the loading picture.
  if (isFisrtOpenApp) {
    isFisrtOpenApp = false;
    if (IsCheckSaved()) {
      TellScreens([](GameEvents& e) { e.SetHomeVisible(false); });
      if (objLoading) objLoading->SetActive(true);
      // The short wait lets the loading picture appear before the stored game is loaded.
      Extensions::StartDelayAction(this, 0.1f, [this] {
        TellScreens([](GameEvents& e) { e.PlayFromHome(); });
        if (objLoading) objLoading->SetActive(false);
      });
      return;
    }
    TellScreens([](GameEvents& e) { e.PlayFromHome(); });
  }
  if (objLoading) objLoading->SetActive(false);
}

// A stored but empty map counts as no saved game.
bool GameController::IsCheckSaved() const {
  return StoredKeys::KeyMap.Has() && !StoredKeys::KeyMap.Get().empty();
}

