// The one object that owns a game: board, spawn slots, the piece in hand, the score and
// the flow from the first deal to game over, with the clearing, dealing and rotator rules.
#pragma once
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "board/Dealer.h"
#include "board/GameRecorder.h"
#include "board/SavedGame.h"
#include "board/TutorialBoards.h"
#include "services/StoredKeys.h"

namespace engine {
struct Prefab;
struct Sprite;
class Node;
class Animator;
class TextLabel;
}
class BackgroundItem;
class RaycasCheckFull;
class Block;
class BlockItem;

class GameController : public engine::Component {
 public:
  // --- class-wide state --------------------------------------------------------------
  static inline GameController* Instance = nullptr;
  static inline std::function<void()> OnScoreChanged;
  static inline std::function<void()> OnBestScoreChanged;
  static inline bool isTutorial = false;
  static inline std::vector<int> listChoseBox;
  static inline bool isFisrtOpenApp = true;
  // Set by the screens: true while a screen or popup lies over the board.
  static inline std::function<bool()> IsInputCovered;

  // The names of three stored keys (StoredKeys holds them all).
  static constexpr const char* keyDataMap = StoredKeys::KeyMap.name;
  static constexpr const char* countGameOver = StoredKeys::CountGameOver.name;
  static constexpr const char* pushEventReplayer = StoredKeys::PushEventReplay.name;

  static int Score() { return _score; }
  // Held within 0 .. DataStatic::MAX_SCORE.
  static void SetScore(int value);
  static int BestScore();
  static void SetBestScore(int value);
  static int NumRotate();
  static void SetNumRotate(int value);
  static int NumberTutorial();
  static void SetNumberTutorial(int value);

  // --- board -----------------------------------------------------------------------
  int BoardSize = 10;
  const engine::Prefab* _bgItemIngamePrefab = nullptr;
  engine::Node* _bgItemInGameContainer = nullptr;
  engine::Vec3 _bgItemInGameContainerDefaultPosition;
  std::vector<BackgroundItem*> BoardItems;
  const engine::Prefab* RaycasCheckFullPrefab = nullptr;
  std::vector<RaycasCheckFull*> RaycasCheckFulls;
  std::vector<RaycasCheckFull*> lst;

  // --- piece templates and colours ---------------------------------------------------
  const engine::Prefab* BlockPrefab = nullptr;
  const engine::Prefab* ItemBlockPrefab = nullptr;
  std::vector<Block*> BlocksPrefabs;
  std::vector<Block*> NormalBlocksPrefabs;
  std::vector<Block*> HardBlockPrefabs;
  std::vector<Block*> BlockAllPrefabs;
  std::vector<const engine::Sprite*> BlockItemSprites;  // the shown look: one of the two below
  std::vector<const engine::Sprite*> BlockItemPlainSprites, BlockItemSymbolSprites;
  // Every cell in play, in a slot, in hand, on the board or previewed, with or without symbols.
  void ShowCellSymbols(bool on);
  std::vector<int> idNoneRotation;
  std::vector<int> idRotaTion2;

  // --- spawn slots and the drag --------------------------------------------------------
  std::vector<engine::Node*> _listSpawnPos;
  std::uint32_t _setPositionLayer = 0;
  Block* _curBlock = nullptr;
  engine::Vec3 _mouseDownPosition;
  // A release this soon after the press and this close to it is a tap, even on a lifted piece.
  static constexpr float tapMaxSeconds = 0.25f;
  static constexpr float tapMaxDistance = 0.5f;
  engine::Vec3 _moveOffset{0, 2, 0};
  float intervalCheckBlockMove = 0.05f;
  bool IsPlaying = false;
  bool IsLock = false;
  float CountBlock = 0;

  // --- score display and saved-game flags ------------------------------------------------
  bool isPassedBestScore = false;
  bool isScoreLoadedFromSave = false;
  bool isFisrt = true;
  bool isSavegame = false;

  // --- clearing and effects --------------------------------------------------------------
  std::vector<engine::Vec3> listPosItemApply;
  std::vector<BackgroundItem*> listBgBlockCurrentApply;
  int comboEat = 0;
  std::vector<const engine::Prefab*> _breakBlockEffect;
  const engine::Prefab* _scoreEffect = nullptr;
  const engine::Prefab* _bonusEffect = nullptr;
  engine::Node* transLeftLimited = nullptr;
  engine::Node* transRightLimited = nullptr;
  float distanceBonusFxText = 1.0f;

  // --- dealing -----------------------------------------------------------------------------
  // Deals every game from a seed of its own, so the game's record alone replays it.
  Dealer dealer;
  GameRecorder recorder;
  // The cells taken now (bit i: cell i).
  std::uint64_t BoardMask() const;
  // The record of the game in play, else of the last finished game, else empty.
  std::string CurrentRecord() const;

  // --- rotators ----------------------------------------------------------------------------
  bool isEnableRotate = true;
  bool isRotateOn = false;
  engine::Node* _tapTheBlockToRotate = nullptr;
  engine::Node* _theHiddenBlockCanBeRotated = nullptr;
  engine::TextLabel* _txtNumberRotateOn = nullptr;
  engine::TextLabel* _txtNumberRotateOff = nullptr;
  engine::Animator* _getMoreRotateAnim = nullptr;
  engine::Node* _btnRotateOn = nullptr;
  engine::Node* _btnRotateOff = nullptr;

  // --- saved game and tutorial (GameController.SavedGame.cpp, GameController.Tutorial.cpp) ------
  std::vector<InfoBlockSave> infoBlockSaves;
  static float CountBlockSave();
  // Points of cleared cells whose fade has not started yet (each adds its point then).
  int pendingClearPoints = 0;
  void AddClearedCellPoint();

  int indexPosHandTut1 = 36, indexPosHandTut2 = 35, indexPosHandTut3 = 27;
  int indexTut = 0;
  int indexTutCurrent = 0;
  engine::Node* objBtPause = nullptr;  // the in-game pause button, shown when the tutorial ends
  // The tutorial's words: one line under the slots on the boards that have no other hint,
  // and the step in the header's right half while the rotate button is not there.
  engine::TextLabel* txtTutorialTip = nullptr;
  engine::TextLabel* txtTutorialStep = nullptr;

  // Lays the cells onto the board; empty when done, else why it stopped (cells laid stay).
  std::string SpawnBoxInMap(const std::vector<int>& data, const std::vector<int>* colorsBlock);
  void ShowTutorialBoard(int board);  // 0, 1, 2: lays out that board with its piece and hand
  void EndTutorial();

  // --- watching a record (GameController.Replay.cpp) ------------------------------------------
  // True while a record plays back on the board: no input, and nothing is stored.
  static inline bool isReplay = false;
  void StartReplay(std::uint64_t seed);
  // One quarter turn of a slot's piece, as a tap gives it but without a rotator.
  bool ReplayTurn(int slot);
  // Lifts a slot's piece and carries it over `cell`; ReplayDrop then lands it there.
  bool ReplayAim(int slot, int cell, float seconds);
  bool ReplayDrop(int slot, int cell);
  void StopReplay();

  // --- screens ------------------------------------------------------------------------------
  engine::Node* objLoading = nullptr;

  // A fault in the scene's data (a bad piece-template file): the game refuses to start.
  std::string contentError;

  // --- game flow: the controller's own -------------------------------------------------------
  void StartGame(bool isPlayAnimationHeaderAndFooter);
  void ReplayGame();
  void StopGame();
  void ShowGameover();

  // --- clearing --------------------------------------------------------------------------------
  void DisplayCanClear();
  void ResetListClear();
  void SpawnBreakEffect(engine::Vec3 pos, int idColor);

  // --- dealing and game over ---------------------------------------------------------------------
  void CreateThreeBlock();
  bool CheckAbleBlock(Block* block);
  int CheckAbleBlock(Block* block, bool checkDeep);
  void SpawnOneItem(int indexPrefab, int colorBlock);
  void SpawnOneItem(Block* objPrefab, int index, int idColor);
  bool CheckEmptySet() const;
  bool CheckGameOver();
  Block* BlockInSlot(int slot) const;  // the waiting piece of a slot, or null

  // --- rotators -------------------------------------------------------------------------------
  // Saves the mode at once unless `save` is false (a caller that saves it with more).
  void ToggleRotate(bool isOn, bool save = true);
  static void AddMoreRotate(int number);
  bool IsRotation2(int templateId) const;
  bool IsNoneRotation(int templateId) const;

  // --- saved game and tutorial seams ----------------------------------------------------------------
  void PlaySavedGame();
  void LoadGame(bool isPlayAnimationHeaderAndFooter);
  void SaveGame();
  void ClearSaveGameData();

  // --- engine hooks ----------------------------------------------------------------------------------
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // A piece moved by keys is said where it lands once its preview caught up: frames until then.
  bool IsAnimating() const override { return keyHand_ && keyAnnounce_; }
  void OnAppPause(bool paused) override;
  void OnSceneUnload() override;
  void OnDestroy() override;

 private:
  void ResetForStart(bool resetPassedBest);
  void ShowNumRotate();  // the count on the two rotate buttons
  void DealLater(float seconds);
  void RunPostDrop();
  void HandleRelease();
  // An interrupted drag: the piece goes home with no landing preview left behind.
  void ReturnPieceInHand();
  void HandleTap();
  void TapPiece(Block* piece);
  void DropOrReturn(Block* piece);
  // Play by keys (GameController.Keyboard.cpp): true while the keys hold the hand.
  bool HandleKeys();
  void ChooseSlot(int slot);
  void MoveKeyCursor(int dc, int dr);
  void PlaceKeyPiece();
  void ReturnKeyPiece();
  void FollowKeyCursor(bool forcePreview);
  float BoardPitch() const;
  int SlotOf(const Block* piece) const;  // 0..2, or -1
  void RecordDrop(Block* piece);
  void PlacePiece(Block* piece);
  Block* QuerySlotPiece();
  void BuildPiece(Block* piece, Block* templ, int slot, const engine::Sprite* sprite, int idColor);
  engine::RoutineHandle Later(float seconds, std::function<void()> action);
  void CancelGameActions();

  void BeginRecord();
  std::vector<engine::RoutineHandle> gameActions_;
  bool reportedContentError_ = false;
  bool pressCovered_ = false;  // the current press began over a screen, popup or button
  bool keyHand_ = false;       // _curBlock was lifted by keys, not by the pointer
  int keySlot_ = -1;           // the slot the keys chose last
  int keyCol_ = 3, keyRow_ = 3;  // the board cell the chosen piece's first cell lies over
  bool keyAnnounce_ = false;     // the keys moved the piece: say where it lands once previewed
  // Saved game and tutorial.
  void ResumeRecord(int score);
  void RestorePieces(const std::vector<InfoBlockSave>& pieces, float slideDelay);
  bool boardInPlay_ = false;   // from a start until StopGame: the cells and slots are the game
  bool savedAtUnload_ = false;

  // --- the controller's own working state -------------------------------------------------
  static inline int _score = 0;  // Score()
  // The drag.
  double _mouseDownTime = 0;  // the last press's own timestamp (Input::PointerPressTime)
  engine::Vec3 _mousePosition;
  engine::Vec3 _tempMousePosition;
  float lastTimeCheckBlockMove = 0;
  // Clearing and its effects.
  std::vector<BackgroundItem*> listBgBlockExplosion;
  std::vector<int> listIndexBgBlockExplosioned;
  std::vector<BackgroundItem*> listBgBlockExplosionCurrent;
  std::vector<BackgroundItem*> listBgBlockExplosionNext;
  std::vector<BackgroundItem*> listNeighborTemp;
  int linesLastDrop = 0;  // lines the last drop cleared
  int idColorEat = 0;
  float ShakeTime = 0.1f;
  float ShakeLeng = 1;
  int ShakeVibrato = 10;
  float ShakeRandomness = 90;
  // Dealing and the saved game.
  std::vector<Block*> ListCreated;
  engine::Vec3 _curentAngleOfBlock, _tempAngle;
  std::vector<int> dataSaveGame, dataSaveGameColor;
  // The tutorial's boards, their pieces and the rotation step's flags.
  std::vector<int> dataTut1{std::begin(TutorialBoards::kBoard1), std::end(TutorialBoards::kBoard1)};
  std::vector<int> dataTut1Color{std::begin(TutorialBoards::kBoard1Color),
                                 std::end(TutorialBoards::kBoard1Color)};
  std::vector<int> dataTut2{std::begin(TutorialBoards::kBoard2), std::end(TutorialBoards::kBoard2)};
  std::vector<int> dataTut2Color{std::begin(TutorialBoards::kBoard2Color),
                                 std::end(TutorialBoards::kBoard2Color)};
  std::vector<int> dataTut3{std::begin(TutorialBoards::kBoard3), std::end(TutorialBoards::kBoard3)};
  std::vector<int> dataTut3Color{std::begin(TutorialBoards::kBoard3Color),
                                 std::end(TutorialBoards::kBoard3Color)};
  std::vector<int> dataTut1BoxChose{std::begin(TutorialBoards::kTargets1),
                                    std::end(TutorialBoards::kTargets1)};
  std::vector<int> dataTut2BoxChose{std::begin(TutorialBoards::kTargets2),
                                    std::end(TutorialBoards::kTargets2)};
  std::vector<int> dataTut3BoxChose{std::begin(TutorialBoards::kTargets3),
                                    std::end(TutorialBoards::kTargets3)};
  std::vector<int> arrayConrrectTemp;
  int indexPrefabTut1 = 0, indexPrefabTut2 = 1, indexPrefabTut3 = 8;
  bool isTutActiveRotation = false;
  bool isDoingTutRotation = false;
  bool isActionRotation = false;
  float timeNextTut = 2.0f;
  float timeSpawnHandTut = 0.1f;

  // --- the controller's own steps ----------------------------------------------------------
  // Points the game itself adds: they stop at the bound, never wrap.
  static void AddScore(int points);
  // Once there is something to lose (a best, rotators earned, a saved game): asks the
  // platform to keep the store from eviction.
  static void KeepStoreFromEviction();
  // Game flow.
  void WaitAppBlock();
  engine::Vec3 GetMousePosition();
  void InitBlocksPrefab();
  // The dealer's working copies of the template lists (shuffled in place from deal to deal).
  void PrepareDealLists();
  // Board grid.
  void InitBgBoard();
  void CreateRaycastFull(engine::Vec3 position, engine::Vec3 direct);
  // Clearing.
  void CheckFull();
  void ShowClearFullBlock();
  void ExplosionBlock(BackgroundItem* bgBlock, float timeDelay);
  void GetNeighbor(int index);
  bool IsCheckSameItem(engine::Vec3 pos1, const std::vector<engine::Vec3>& target) const;
  void BonusScore(int index, engine::Vec3 pos, int idColorBlock);
  void SpawnScoreEffect(engine::Vec3 pos, const std::string& str, int idColorBlock);
  void SpawnBonusEffect(engine::Vec3 pos, int index);
  void ShakeCam();
  // Dealing.
  void RandomList1(std::vector<Block*>& list);
  bool CheckCanAddToList(Block* obj, bool isCheckExit) const;
  void UpdateCenterOfAllBlock();
  // Rotators.
  void ShowTabTheBlockToRotate();
  void HideTabTheBlockToRotate();
  // Saved game and tutorial.
  static void SetCountBlockSave(float value);
  bool IsCheckSaved() const;
  void ShowTutorialWords(int board);
  void SetPosInMap(Block* blockTemp, int pos);
  void SpawnStepTut(float time, int indexTutInput);
  static bool IsExitsInList(const std::vector<int>& listCheck, int paracheck);
  void NextTutorial();
  void SetHandTutorial(int index, float timeWait);
  bool IsCheckCorrectTut(const std::vector<int>& arrayCorrect, const std::vector<int>& listChose) const;
};
