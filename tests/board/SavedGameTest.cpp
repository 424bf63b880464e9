// The saved game: the stored text to the byte, the reader's checks, and the game saved on
// pause, reload, quit and Menu and restored at the next start, however broken the stored text.
#include <filesystem>

#include "BoardFixture.h"
#include "board/SavedGame.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

const std::string kExample =
    R"({"score":128,"dataMap":[56,57,63],"dataColor":[3,3,5],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":4,"idColor":1},{"indexSpawn":2,"idPrefab":12,"idColor":6}]})";

std::string Record() { return Settings::GetString("keyMap", ""); }

// --- the record, without a game -----------------------------------------------------------

TEST(SavedGameRecord, StoredFormsReadAndWriteBackToTheSameText) {
  const std::string cases[] = {
      kExample,
      R"({"score":0,"dataMap":[],"dataColor":[],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":0,"idColor":0},{"indexSpawn":1,"idPrefab":30,"idColor":6},{"indexSpawn":2,"idPrefab":8,"idColor":2}]})",
      R"({"score":999999999,"dataMap":[0,63],"dataColor":[6,0],"infoBlockSaves":[]})",
  };
  for (const std::string& text : cases) {
    std::string why;
    auto data = SavedGame::Read(text, {}, &why);
    ASSERT_TRUE(data) << text << ": " << why;
    EXPECT_EQ(SavedGame::Write(*data), text);
  }
}

TEST(SavedGameRecord, TheReaderTakesAnyJsonObjectOfTheRecordAndTheWriterItsOneForm) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {" {\n \"infoBlockSaves\" : [ {\"idColor\":1, \"idPrefab\":4, \"indexSpawn\":0} ],\n \"dataColor\":[3],"
       " \"dataMap\":[9], \"score\":5, \"extra\":{\"a\":[1,2]} }",
       R"({"score":5,"dataMap":[9],"dataColor":[3],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":4,"idColor":1}]})"},
      {R"({"dataMap":[1],"dataColor":[2]})", R"({"score":0,"dataMap":[1],"dataColor":[2],"infoBlockSaves":[]})"},
  };
  for (const Case& c : cases) {
    auto data = SavedGame::Read(c.in, {});
    ASSERT_TRUE(data) << c.in;
    EXPECT_EQ(SavedGame::Write(*data), c.out);
  }
}

struct Hostile {
  const char* name;
  std::string text;
  const char* why;  // a fragment of the reason
};

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

std::vector<Hostile> HostileRecords() {
  const std::string pieces = R"(,"infoBlockSaves":[])";
  return {
      {"NotJson", R"({"score":1,"dataMap":[1,)", "not JSON"},
      {"NotAnObject", "[1,2,3]", "not a JSON object"},
      {"Colour7", R"({"dataMap":[3],"dataColor":[7]})", "colour 7"},
      {"Cell64", R"({"dataMap":[64],"dataColor":[0]})", "cell 64"},
      {"NegativeCell", R"({"dataMap":[-1],"dataColor":[0]})", "cell -1"},
      {"DuplicateCell", R"({"dataMap":[5,5],"dataColor":[0,1]})", "listed twice"},
      {"UnequalLists", R"({"dataMap":[5,6],"dataColor":[0]})", "\"dataColor\" 1"},
      {"MissingColours", R"({"dataMap":[5]})", "\"dataColor\" is missing"},
      {"Slot3",
       R"({"dataMap":[],"dataColor":[],"infoBlockSaves":[{"indexSpawn":3,"idPrefab":1,"idColor":0}]})",
       "slot 3"},
      {"TwoPiecesInASlot",
       R"({"dataMap":[],"dataColor":[],"infoBlockSaves":[{"indexSpawn":1,"idPrefab":1,"idColor":0},{"indexSpawn":1,"idPrefab":2,"idColor":0}]})",
       "two pieces"},
      {"PieceWithoutColour",
       R"({"dataMap":[],"dataColor":[],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":1}]})", "idColor"},
      {"ScoreOver32Bits", R"({"score":2147483648,"dataMap":[],"dataColor":[]})", "32 bits"},
      {"NegativeScore", R"({"score":-5,"dataMap":[],"dataColor":[]})", "out of range"},
      {"HugeCell", R"({"dataMap":[18446744073709551615],"dataColor":[0]})", "32 bits"},
      {"OneMegabyte", R"({"score":1,"dataMap":[],"dataColor":[],"pad":")" + std::string(1 << 20, 'x') + "\"}",
       "bytes long"},
      {"ScoreAsText", R"({"score":"12","dataMap":[],"dataColor":[]})", "not an integer"},
      {"CellAsFloat", R"({"dataMap":[3.5],"dataColor":[0]})", "not an integer"},
      {"CellAsBool", R"({"dataMap":[true],"dataColor":[0]})", "not an integer"},
      {"MapAsObject", R"({"dataMap":{"0":1},"dataColor":[0]})", "not a list"},
      {"PiecesAsNumber", R"({"dataMap":[],"dataColor":[],"infoBlockSaves":7})", "not a list"},
      {"PieceAsList", R"({"dataMap":[],"dataColor":[],"infoBlockSaves":[[0,1,2]]})", "not an object"},
      {"MissingMap", R"({"dataColor":[]})", "\"dataMap\" is missing"},
      {"SlotAsText",
       R"({"dataMap":[],"dataColor":[],"infoBlockSaves":[{"indexSpawn":"0","idPrefab":1,"idColor":0}]})",
       "slot is not an integer"},
      {"PieceColour7",
       R"({"dataMap":[],"dataColor":[],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":1,"idColor":7}]})",
       "piece colour 7"},
      {"FourPieces", R"({"dataMap":[],"dataColor":[],"infoBlockSaves":[{},{},{},{}]})",
       "more pieces than slots"},
      {"MoreCellsThanTheBoard",
       R"({"dataMap":[)" + Repeat("0,", 64) + R"(0],"dataColor":[)" + Repeat("0,", 64) + "0]}",
       "more cells than the board has"},
  };
}

TEST(SavedGameRecord, EveryHostileRecordIsRefusedWithItsReason) {
  SavedGame::Limits game;  // the scene's: 64 cells, 7 colours, 3 slots, 31 templates
  game.templates = 31;
  for (const Hostile& h : HostileRecords()) {
    std::string why;
    EXPECT_FALSE(SavedGame::Read(h.text, game, &why)) << h.name;
    EXPECT_NE(why.find(h.why), std::string::npos) << h.name << ": the reason was \"" << why << "\"";
  }
}

TEST(SavedGameRecord, RescalingDividesTheScoreAndKeepsTheStoredForm) {
  auto out = SavedGame::RescaleScore(
      R"({ "dataColor":[3], "score":1234, "dataMap":[9], "infoBlockSaves":[{"indexSpawn":2,"idPrefab":0,"idColor":6}] })", 10);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, R"({"score":123,"dataMap":[9],"dataColor":[3],"infoBlockSaves":[{"indexSpawn":2,"idPrefab":0,"idColor":6}]})");
  EXPECT_EQ(SavedGame::RescaleScore(R"({"score":9,"dataMap":[],"dataColor":[]})", 10).value_or("?"),
            R"({"score":0,"dataMap":[],"dataColor":[],"infoBlockSaves":[]})");
  for (const char* bad : {"", "{torn", R"({"score":99,"dataMap":[70],"dataColor":[0]})"})
    EXPECT_FALSE(SavedGame::RescaleScore(bad, 10)) << bad;
}

}  // namespace

// --- the game -------------------------------------------------------------------------------

class SavedGameTest : public BoardFixture {
 protected:
  // A new run of the app with `keyMap` stored: the scene's first start restores it.
  void BootWithRecord(const std::string& keyMap, float countBlock = 0, bool firstRun = false) {
    engine::Harness::Options o;
    o.settings["keyMap"] = keyMap;
    o.settings["count_block_save"] = countBlock;
    o.settings["best_score"] = 77;
    firstRun_ = firstRun;
    Boot(o);
    H().Seconds(1.0);  // the 0.6 s wait and the 0.3 s slide-in
  }

  // Slot by slot: {template id, colour}, or {-1, -1} for an empty slot.
  std::vector<std::pair<int, int>> Slots() const {
    std::vector<std::pair<int, int>> out;
    for (int u = 0; u < 3; ++u) {
      Block* b = Gc()->BlockInSlot(u);
      out.push_back(b ? std::pair(b->id, b->ColorId()) : std::pair(-1, -1));
    }
    return out;
  }
  std::vector<int> Colours() const {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i) out.push_back(Cell(i)->HasItem && Cell(i)->CurBlock ? Cell(i)->CurBlock->idColorDefault : -1);
    return out;
  }
  // A cell where the piece in `slot` fits, -1 when none.
  int FitCell(int slot) {
    Block* b = Gc()->BlockInSlot(slot);
    for (int i = 0; b && i < 64; ++i)
      if (!Cell(i)->HasItem && b->CheckAbleUse(Cell(i)->GetNode()->Position())) return i;
    return -1;
  }
  void PlayTwoDrops() {
    StartDealt();
    for (int slot : {0, 1}) {
      int at = FitCell(slot);
      ASSERT_GE(at, 0);
      DragTo(slot, at);
      H().Seconds(0.5);
      ASSERT_EQ(Gc()->BlockInSlot(slot), nullptr) << "the drop from slot " << slot << " was not taken";
    }
  }
};

TEST_F(SavedGameTest, AGameSavedOnPauseComesBackWholeAfterAReloadAndTheRecordStaysStored) {
  PlayTwoDrops();
  const int score = GameController::Score();
  const auto colours = Colours();
  const auto slots = Slots();
  ASSERT_GT(score, 0);

  H().Pause();
  const std::string stored = Record();
  auto saved = SavedGame::Read(stored, {});
  ASSERT_TRUE(saved) << Record();
  EXPECT_EQ(saved->score, score);
  EXPECT_EQ(Settings::GetFloat("count_block_save"), 2.0f);
  EXPECT_EQ(SavedGame::Write(*saved), Record()) << "stored in its one form";
  H().Resume();

  H().Reload();  // what the in-game Home button does after saving
  PlayFromHome();
  H().Seconds(1.0);
  EXPECT_EQ(GameController::Score(), score);
  EXPECT_FALSE(Gc()->isScoreLoadedFromSave) << "the restored score itself used up the flag";
  EXPECT_EQ(Colours(), colours);
  EXPECT_EQ(Slots(), slots);
  EXPECT_EQ(Gc()->CountBlock, 2.0f);
  EXPECT_TRUE(Gc()->isSavegame);
  EXPECT_EQ(Record(), stored) << "a kill right after the restore must still find the game";
  EXPECT_TRUE(engine::Log::Contains("Load Count block__2"));
  ASSERT_NE(Gc()->BlockInSlot(2), nullptr);
  EXPECT_NEAR((Gc()->BlockInSlot(2)->GetNode()->Position() - Gc()->_listSpawnPos[2]->Position()).Length(), 0, 1e-3)
      << "the restored piece slid into its slot";
}

// The runner's "quit" then a new run on the same profile is a relaunch of the app.
TEST_F(SavedGameTest, AQuitSavesAndTheNextRunOnTheSameProfileRestores) {
  const fs::path dir = fs::temp_directory_path() / ("bp-saved-relaunch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::Harness::Options o;
  o.profileDir = dir.string();
  Boot(o);
  PlayTwoDrops();
  const int score = GameController::Score();
  const auto colours = Colours();
  const auto slots = Slots();
  H().Quit();

  Boot(o);
  H().Seconds(1.0);
  EXPECT_EQ(GameController::Score(), score);
  EXPECT_EQ(Colours(), colours);
  EXPECT_EQ(Slots(), slots);
  fs::remove_all(dir);
}

TEST_F(SavedGameTest, AHostileRecordLogsOneErrorIsDeletedAndAPlayableGameStarts) {
  for (const Hostile& h : HostileRecords()) {
    SCOPED_TRACE(h.name);
    if (h.text.size() > SavedGame::kMaxTextLength * 16) continue;  // the store itself refuses it
    BootWithRecord(h.text, 12);
    EXPECT_TRUE(engine::Log::Contains("+++++++++bug load data+++++++++"));
    EXPECT_TRUE(engine::Log::Contains(h.why));
    EXPECT_EQ(engine::Log::CountErrors(), 1);
    EXPECT_EQ(Record(), "");
    EXPECT_TRUE(OccupiedCells().empty()) << "nothing of the record was built";
    EXPECT_EQ(GameController::Score(), 0);
    EXPECT_EQ(Gc()->CountBlock, 0.0f);
    for (int u = 0; u < 3; ++u) EXPECT_NE(Gc()->BlockInSlot(u), nullptr) << "a fresh set is dealt";
    EXPECT_EQ(Settings::GetInt("best_score"), 77) << "nothing else stored is lost";
    EXPECT_TRUE(Gc()->isSavegame);
  }
}

// A store edited by hand can hold the record as a number: read as no record, and replaced.
TEST_F(SavedGameTest, ARecordStoredAsANumberLogsOneErrorAndAPlayableGameStarts) {
  engine::Harness::Options o;
  o.settings["keyMap"] = 5;
  Boot(o);
  H().Seconds(1.0);
  EXPECT_GE(engine::Log::CountErrors(), 1);
  for (const auto& line : engine::Log::Lines()) {
    if (line.level == engine::LogLevel::Error) {
      EXPECT_NE(line.text.find("\"keyMap\" is stored as int"), std::string::npos);
    }
  }
  EXPECT_TRUE(OccupiedCells().empty());
  for (int u = 0; u < 3; ++u) EXPECT_NE(Gc()->BlockInSlot(u), nullptr) << "a fresh set is dealt";
  const int errors = engine::Log::CountErrors();
  EXPECT_EQ(Record(), "");
  EXPECT_EQ(engine::Log::CountErrors(), errors) << "the record is now stored as text";
}

TEST_F(SavedGameTest, RestoredPiecesKeepTheirSlotsAndColoursTemplateZeroIncluded) {
  BootWithRecord(R"({"score":40,"dataMap":[0,9],"dataColor":[4,6],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":0,"idColor":2},{"indexSpawn":2,"idPrefab":8,"idColor":5}]})",
                 7);
  EXPECT_EQ(Slots(), (std::vector<std::pair<int, int>>{{0, 2}, {-1, -1}, {8, 5}}));
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{0, 9}));
  EXPECT_EQ(Cell(9)->CurBlock->idColorDefault, 6);
  EXPECT_EQ(GameController::Score(), 40) << "restored cells add no points";
  EXPECT_EQ(Gc()->CountBlock, 7.0f);
}

TEST_F(SavedGameTest, ARecordWithoutPiecesDealsANewSetAndAnEmptyBoardSavesEmptyLists) {
  BootWithRecord(R"({"score":3,"dataMap":[10],"dataColor":[1],"infoBlockSaves":[]})");
  for (int u = 0; u < 3; ++u) EXPECT_NE(Gc()->BlockInSlot(u), nullptr);
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{10}));

  StartDealt();
  const auto slots = Slots();
  H().Pause();
  auto saved = SavedGame::Read(Record(), {});
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->dataMap.empty());
  EXPECT_TRUE(saved->dataColor.empty());
  ASSERT_EQ(saved->infoBlockSaves.size(), 3u);
  for (int u = 0; u < 3; ++u) {
    EXPECT_EQ(saved->infoBlockSaves[u].indexSpawn, u);
    EXPECT_EQ(saved->infoBlockSaves[u].idPrefab, slots[u].first);
    EXPECT_EQ(saved->infoBlockSaves[u].idColor, slots[u].second);
  }
}

// The last piece of a set is down and the next set not yet dealt: no pieces are saved.
TEST_F(SavedGameTest, APauseWhileTheLastPieceSettlesSavesNoPieces) {
  StartPlain();
  Gc()->isSavegame = true;
  Block* piece = Deal(TemplateOf({"##"}));
  ASSERT_NE(piece, nullptr);
  DragTo(1, Index(2, 2));
  H().Pause();
  auto saved = SavedGame::Read(Record(), {});
  ASSERT_TRUE(saved) << Record();
  EXPECT_TRUE(saved->infoBlockSaves.empty());
  EXPECT_EQ(saved->dataMap, (std::vector<int>{Index(2, 2), Index(3, 2)}));
  EXPECT_EQ(saved->score, 2);
}

// Only the template's shape comes back; the rotator spent on it stays spent.
TEST_F(SavedGameTest, ARotatedPieceComesBackInItsTemplatesOrientationNotRotatable) {
  StartDealt();
  GameController::SetNumRotate(4);
  Gc()->ToggleRotate(true);
  int slot = -1;
  for (int u = 0; u < 3 && slot < 0; ++u)
    if (Block* b = Gc()->BlockInSlot(u); b && !Gc()->IsNoneRotation(b->id) && b->Items.size() >= 2 && b->CanUse) slot = u;
  ASSERT_GE(slot, 0) << "no turnable piece was dealt";
  H().Tap(SlotPoint(slot));
  H().Seconds(0.3);
  ASSERT_TRUE(Gc()->BlockInSlot(slot)->IsRotate);
  ASSERT_EQ(GameController::NumRotate(), 3);
  const int id = Gc()->BlockInSlot(slot)->id;

  H().Reload();
  PlayFromHome();
  H().Seconds(1.0);
  Block* back = Gc()->BlockInSlot(slot);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, id);
  EXPECT_FALSE(back->IsRotate);
  EXPECT_FLOAT_EQ(back->Angle(), 0);
  EXPECT_EQ(GameController::NumRotate(), 3);
}

// Slot 0's piece fits nowhere, slot 1's does: the game goes on and is saved whole.
TEST_F(SavedGameTest, ARestoreWhoseFirstPieceDoesNotFitKeepsSavingTheWholeGame) {
  // Every row has a gap of one cell, so no line of five fits anywhere; the single does.
  std::string map, colours;
  for (int i = 0, n = 0; i < 64; ++i)
    if (i % 8 != (i / 8) % 8) map += (n ? "," : "") + std::to_string(i), colours += (n++ ? "," : "") + std::string("1");
  BootWithRecord(R"({"score":90,"dataMap":[)" + map + R"(],"dataColor":[)" + colours +
                 R"(],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":7,"idColor":3},{"indexSpawn":1,"idPrefab":0,"idColor":4}]})");
  ASSERT_EQ(OccupiedCells().size(), 56u);
  EXPECT_FALSE(Gc()->BlockInSlot(0)->CanUse);
  EXPECT_TRUE(Gc()->BlockInSlot(1)->CanUse);
  EXPECT_TRUE(Gc()->isSavegame);

  H().Pause();
  auto saved = SavedGame::Read(Record(), {});
  ASSERT_TRUE(saved) << "the pause saved nothing";
  EXPECT_EQ(saved->dataMap.size(), 56u);
  ASSERT_EQ(saved->infoBlockSaves.size(), 2u);
  EXPECT_EQ(saved->infoBlockSaves[0].idPrefab, 7);
  EXPECT_EQ(saved->infoBlockSaves[1].idPrefab, 0);
}

// A reload (as the Home button does) while the restored pieces still wait to slide in.
TEST_F(SavedGameTest, LeavingWithinTheSlideInAfterARestoreStillSavesEveryPiece) {
  const std::string text =
      R"({"score":12,"dataMap":[20],"dataColor":[2],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":3,"idColor":0},{"indexSpawn":1,"idPrefab":8,"idColor":1},{"indexSpawn":2,"idPrefab":0,"idColor":2}]})";
  engine::Harness::Options o;
  o.settings["keyMap"] = text;
  Boot(o, false);
  FramesUntil([this] { return Gc()->IsPlaying; }, 6 * 60);  // the first home visit restores it
  ASSERT_TRUE(Gc()->IsPlaying);
  H().Seconds(0.2);  // restored, the pieces not yet in sight
  H().Reload();
  PlayFromHome();
  H().Seconds(1.0);
  EXPECT_EQ(Slots(), (std::vector<std::pair<int, int>>{{3, 0}, {8, 1}, {0, 2}}));
  EXPECT_EQ(OccupiedCells(), (std::vector<int>{20}));
  EXPECT_EQ(GameController::Score(), 12);
}

// Cleared cells add their points as their fades start; a save before that counts them.
TEST_F(SavedGameTest, PointsOfCellsStillFadingCountInTheSavedScore) {
  StartPlain();
  Gc()->isSavegame = true;
  FillRows({7}, {Index(0, 7)}, 2);
  Deal(TemplateOf({"#"}));
  Deal(TemplateOf({"##", "##"}), 0);
  DragTo(1, Index(0, 7));
  H().Seconds(0.32);  // the row is cleared; the wave's far cells have not started fading
  ASSERT_GT(Gc()->pendingClearPoints, 0);
  H().Pause();
  auto saved = SavedGame::Read(Record(), {});
  ASSERT_TRUE(saved);
  H().Resume();
  H().Seconds(2.0);
  EXPECT_EQ(GameController::Score(), 1 + 8);
  EXPECT_EQ(saved->score, GameController::Score());
  EXPECT_TRUE(saved->dataMap.empty());
}

// While a held piece would complete a row, the row shows the piece's colour; the save keeps
// each cell's own, and the held piece is saved in its slot.
TEST_F(SavedGameTest, APauseDuringADragSavesEachCellsOwnColourAndTheHeldPiece) {
  StartPlain();
  Gc()->isSavegame = true;
  FillRows({7}, {Index(0, 7)}, 4);
  Block* piece = Deal(TemplateOf({"#"}), 1, 6);
  engine::Vec2 finger = FingerFor(piece, Index(0, 7));
  H().PointerDown(SlotPoint(1));
  H().Frames(2);
  H().PointerMove(finger);
  H().Frames(30);
  ASSERT_EQ(Cell(Index(3, 7))->CurBlock->idColor, 6) << "the row is tinted while the piece is held";
  H().Pause();
  auto saved = SavedGame::Read(Record(), {});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->dataColor, std::vector<int>(7, 4));
  ASSERT_EQ(saved->infoBlockSaves.size(), 1u);
  EXPECT_EQ(saved->infoBlockSaves[0].indexSpawn, 1);
  EXPECT_EQ(saved->infoBlockSaves[0].idColor, 6);
}

// Menu stops the game and sends the pieces back to the pool: the game is saved first, and a
// later pause on the home screen keeps that record.
TEST_F(SavedGameTest, LeavingByMenuSavesTheWholeGameAndALaterPauseKeepsIt) {
  PlayTwoDrops();
  const int score = GameController::Score();
  Gc()->StopGame();
  const std::string atMenu = Record();
  auto saved = SavedGame::Read(atMenu, {});
  ASSERT_TRUE(saved) << atMenu;
  EXPECT_EQ(saved->score, score);
  EXPECT_EQ(saved->infoBlockSaves.size(), 1u);
  EXPECT_FALSE(saved->dataMap.empty());
  H().Pause();
  EXPECT_EQ(Record(), atMenu);
}

TEST_F(SavedGameTest, NothingIsSavedDuringTheTutorialAndAnEarlierGameStaysStored) {
  BootWithRecord(kExample, 0, /*firstRun=*/true);
  ASSERT_TRUE(GameController::isTutorial);
  H().Pause();
  EXPECT_EQ(Record(), kExample);
  EXPECT_TRUE(engine::Log::Contains("No Save Game: True isSavegame: True"));
}

// A deal that leaves nothing that fits ends the game: the record goes with it.
TEST_F(SavedGameTest, ADealWhereNothingFitsDeletesTheRecordAndStopsSaving) {
  StartPlain();
  ASSERT_TRUE(Gc()->isSavegame);
  Settings::SetString("keyMap", kExample);
  for (int i = 0; i < 64; ++i)
    if ((i % 8 + i / 8) % 2 == 0) Fill(i);  // no two free cells side by side
  Deal(TemplateOf({"##"}));
  EXPECT_FALSE(Gc()->isSavegame);
  EXPECT_EQ(Record(), "");
  H().Pause();
  EXPECT_EQ(Record(), "");
}

// The restored score itself is not celebrated, but the resumed game's first drop that passes
// the best is: the score handlers are in place before the restore sets the score.
TEST_F(SavedGameTest, AResumedGamesFirstDropPastTheBestIsCelebrated) {
  BootWithRecord(
      R"({"score":76,"dataMap":[],"dataColor":[],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":4,"idColor":1},{"indexSpawn":2,"idPrefab":12,"idColor":6}]})");
  ASSERT_EQ(GameController::Score(), 76);
  ASSERT_EQ(GameController::BestScore(), 77);
  EXPECT_FALSE(Gc()->isPassedBestScore);
  H().TakeSounds();
  const int at = FitCell(0);
  ASSERT_GE(at, 0);
  DragTo(0, at);
  H().Seconds(0.5);
  ASSERT_GT(GameController::Score(), 77);
  EXPECT_TRUE(Gc()->isPassedBestScore);
  const auto sounds = H().TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "NewHighScore"), 1);
}
