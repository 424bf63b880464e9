// The saved game: writing the running game under "keyMap", restoring it whenever a game
// starts while one is stored, and laying cells straight onto the board (also used by the tutorial).
#include <cmath>
#include <string>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockItem.h"
#include "board/DataStatic.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "board/rules/Scoring.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/settings/Settings.h"

using namespace engine;

float GameController::CountBlockSave() { return StoredKeys::CountBlockSave.Get(); }

void GameController::SetCountBlockSave(float value) { StoredKeys::CountBlockSave.Set(value); }

void GameController::AddClearedCellPoint() {
  if (pendingClearPoints > 0) --pendingClearPoints;
  AddScore(rules::kPointsPerClearedCell);
}

void GameController::SaveGame() {
  if (isReplay) return;  // the stored game is the player's, not the one watched
  dataSaveGame.clear();
  dataSaveGameColor.clear();
  infoBlockSaves.clear();
  if (isTutorial || !isSavegame) {
    Log::Info(std::string("No Save Game: ") + (isTutorial ? "True" : "False") +
              " isSavegame: " + (!isSavegame ? "True" : "False"));
    return;
  }
  // After StopGame the cells still point at pieces back in the pool: the game was saved
  // as it left, and that record stays.
  if (!boardInPlay_) return;
  for (auto* cell : BoardItems)
    if (cell->HasItem && cell->CurBlock) {
      dataSaveGame.push_back(cell->index);
      // Its own colour: a line about to clear is tinted with the held piece's.
      dataSaveGameColor.push_back(cell->CurBlock->idColorDefault);
    }
  for (int u = 0; u < static_cast<int>(_listSpawnPos.size()); ++u) {
    Block* piece = BlockInSlot(u);
    if (!piece || piece->Items.empty()) continue;
    infoBlockSaves.push_back({u, piece->id, piece->Items[0]->idColorDefault});
  }
  DataSaveGame data;
  data.score = AddWithin(Score(), pendingClearPoints, 0, DataStatic::MAX_SCORE);
  data.dataMap = dataSaveGame;
  data.dataColor = dataSaveGameColor;
  data.infoBlockSaves = infoBlockSaves;
  // One save for both keys: a kill leaves the earlier game or this one, never a mix.
  StoredKeys::KeyMap.Set(SavedGame::Write(data));
  KeepStoreFromEviction();
  SetCountBlockSave(CountBlock);
  recorder.Save();
  Settings::Save();
}

void GameController::ClearSaveGameData() {
  dataSaveGame.clear();
  dataSaveGameColor.clear();
  infoBlockSaves.clear();
  StoredKeys::KeyMap.Set("");
  recorder.ForgetSaved();
  Settings::Save();
}

void GameController::LoadGame(bool isPlayAnimationHeaderAndFooter) {
  const float wait = isPlayAnimationHeaderAndFooter ? 0.6f : 0.0f;
  std::string text = StoredKeys::KeyMap.Get();
  isFisrt = false;
  if (text.empty()) {
    DealLater(wait);
    ClearSaveGameData();
    return;
  }
  // The whole record is checked before the board is touched: a bad one builds nothing.
  SavedGame::Limits limits;
  limits.cells = static_cast<int>(BoardItems.size());
  limits.colors = static_cast<int>(BlockItemSprites.size());
  limits.slots = static_cast<int>(std::min<size_t>(_listSpawnPos.size(), 3));
  limits.templates = static_cast<int>(BlockAllPrefabs.size());
  std::string why;
  std::vector<std::string> skipped;
  std::optional<DataSaveGame> data = SavedGame::Read(text, limits, &why, &skipped);
  if (!data) {
    Log::Error("+++++++++bug load data+++++++++ " + why);
    ClearSaveGameData();
    DealLater(wait);
    return;
  }
  CountBlock = CountBlockSave();
  // A whole count as an integer, like %g, without bringing printf into the web build.
  const float c = CountBlock;
  Log::Info("Load Count block__" + (c == std::floor(c) && std::fabs(c) < 1e9f ? std::to_string(static_cast<long long>(c))
                                                                              : engine::Json(c).dump()));
  for (const std::string& line : skipped) Log::Error("+++++++++bug load data+++++++++ " + line);
  isScoreLoadedFromSave = true;
  SetScore(data->score);
  if (std::string fault = SpawnBoxInMap(data->dataMap, &data->dataColor); !fault.empty()) {
    Log::Error("+++++++++bug load data+++++++++ " + fault);
    ClearSaveGameData();
    return;
  }
  if (!data->infoBlockSaves.empty())
    RestorePieces(data->infoBlockSaves, wait);
  else
    DealLater(wait);
  ResumeRecord(data->score);
  // The record stays stored until a newer save replaces it (or the game ends): a kill
  // right after a restore must not lose the game that exists only in memory until then.
}

// Every piece is made at once (only the slide-in waits), so a save within the wait holds the
// whole game; one fit test after the last, so a piece that does not fit cannot end a game
// another one still saves.
void GameController::RestorePieces(const std::vector<InfoBlockSave>& pieces, float slideDelay) {
  for (const InfoBlockSave& p : pieces) {
    if (BlockInSlot(p.indexSpawn)) continue;
    Block* templ = BlockAllPrefabs[static_cast<size_t>(p.idPrefab)];
    Node* pieceNode = PoolingBlock::Pool->Spawn(BlockPrefab);
    pieceNode->localScale = Vec3(1, 1, 1);
    BuildPiece(pieceNode->GetComponent<Block>(), templ, p.indexSpawn, BlockItemSprites[static_cast<size_t>(p.idColor)],
               p.idColor);
    if (slideDelay > 0) {
      Vec3 target = _listSpawnPos[static_cast<size_t>(p.indexSpawn)]->Position();
      tween::Kill(pieceNode);
      pieceNode->SetPosition(target - Vec3(0, 4, 0));
      tween::Move(pieceNode, target, 0.3f).SetEase(Ease::OutBack).SetDelay(slideDelay);
    }
  }
  CheckGameOver();
}

std::string GameController::SpawnBoxInMap(const std::vector<int>& data, const std::vector<int>* colorsBlock) {
  if (!PoolingBlock::Pool || !BlockPrefab || !ItemBlockPrefab || BlocksPrefabs.empty() || _listSpawnPos.size() < 2 ||
      BlockItemSprites.empty())
    return "the board cannot be laid out: templates, sprites or slots are missing";
  Block* single = BlocksPrefabs[0];
  Node* slot = _listSpawnPos[1];
  for (size_t i = 0; i < data.size(); ++i) {
    int pos = data[i];
    if (pos < 0 || pos >= static_cast<int>(BoardItems.size())) return "no board cell " + std::to_string(pos);
    int idColor = colorsBlock && i < colorsBlock->size()
                      ? (*colorsBlock)[i]
                      : Random::Range(0, static_cast<int>(BlockItemSprites.size()));
    if (idColor < 0 || idColor >= static_cast<int>(BlockItemSprites.size()))
      return "no colour " + std::to_string(idColor);
    Node* holder = PoolingBlock::Pool->Spawn(BlockPrefab);
    holder->localScale = Vec3(1, 1, 1);
    Block* block = holder->GetComponent<Block>();
    if (block->BlocksContain) {
      block->BlocksContain->localEuler = Vec3(0, 0, 0);
      if (single->BlocksContain)
        for (Node* child : single->BlocksContain->Children()) {
          Node* cell = PoolingBlock::Pool->Spawn(ItemBlockPrefab, block->BlocksContain);
          cell->localPosition = child->localPosition;
          cell->localScale = Vec3(1, 1, 1);
          cell->localEuler = Vec3(0, 0, 0);
        }
    }
    holder->SetParent(slot, false);
    holder->SetSiblingIndex(0);
    block->Container = slot;
    block->id = single->id;
    block->InitItem();
    block->SetSprite(BlockItemSprites[static_cast<size_t>(idColor)], idColor);
    tween::Kill(holder);
    holder->SetPosition(slot->Position());
    SetPosInMap(block, pos);
  }
  _curBlock = nullptr;
  return "";
}

void GameController::SetPosInMap(Block* blockTemp, int pos) {
  blockTemp->GetNode()->SetPosition(BoardItems[static_cast<size_t>(pos)]->GetNode()->Position());
  blockTemp->ActiveBlock();
  blockTemp->UpdateBlock();
  blockTemp->IsPlacable = true;
  DisplayCanClear();
  blockTemp->ApplyBlock(true);
  CheckFull();
}

// The restored game keeps its record when the record leads to exactly this board and these pieces.
void GameController::ResumeRecord(int score) {
  Dealer::Slots slots;
  for (int u = 0; u < 3; ++u)
    if (Block* b = BlockInSlot(u)) slots[static_cast<size_t>(u)] = {b->id, b->ColorId()};
  Dealer resumed = dealer;
  if (recorder.Resume(dealer, BoardMask(), slots, score, CountBlock, Time::frameCount, resumed))
    dealer = resumed;
}
