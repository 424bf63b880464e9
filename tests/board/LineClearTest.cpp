// Line clearing after a drop: points, bonus, pictures, praise, shake, the wave's timing, the
// combo count, and the lines a held piece would complete.
#include <map>

#include "BoardFixture.h"
#include "board/EffectBonus.h"
#include "board/PoolingEffect.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"

namespace {

std::string ClipName(const SoundInfor& s) { return s.Clip.Name(); }

// The bonus picture currently shown, or "" when none is.
std::string ShownBonusPicture() {
  if (!PoolingEffect::Pool) return "";
  for (engine::Node* n : PoolingEffect::Pool->Spawned())
    if (auto* b = n->GetComponent<EffectBonus>(); b && n->ActiveInHierarchy() && b->_render && b->_render->sprite)
      return b->_render->sprite->name;
  return "";
}

// The word drawn over the shown bonus picture, or "" when none is.
std::string ShownBonusWord() {
  if (!PoolingEffect::Pool) return "";
  for (engine::Node* n : PoolingEffect::Pool->Spawned())
    if (auto* b = n->GetComponent<EffectBonus>(); b && n->ActiveInHierarchy() && b->_word) return b->_word->text;
  return "";
}

struct ClearCase {
  const char* name;
  std::vector<std::string> shape;
  int target;  // board cell of the piece's first cell
  std::vector<int> rows, cols;  // lines filled beforehand, but for the piece's cells
  std::set<int> pieceCells;
  int bonus, cleared;
  const char* picture;  // "" = none
  SoundInfor AudioManager::*voice;  // null = none
  bool shake;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class LineClearTest : public BoardFixture, public ::testing::WithParamInterface<ClearCase> {
 protected:
  void SetUp() override {
    engine::Harness::Options options;
    options.render = true;  // the bonus pictures are told apart by their atlas sprites
    options.width = 270;    // a small phone-shaped frame keeps the drawing cheap
    options.height = 480;
    Boot(options);
  }
};

// Placement points arrive with the drop; 0.3 s later the bonus and one point per cleared cell.
// A cell at the crossing of a full row and a full column is cleared and counted once.
TEST_P(LineClearTest, ADropThatCompletesLinesScoresAndCelebratesThem) {
  const ClearCase& tc = GetParam();
  StartPlain();
  for (int c : tc.cols)
    for (int r = 0; r < 8; ++r)
      if (!tc.pieceCells.count(Index(c, r)) && !Cell(Index(c, r))->HasItem) Fill(Index(c, r), 2);
  FillRows(tc.rows, tc.pieceCells, 2);
  Fill(Index(7, 3), 3);  // a bystander no cleared line touches
  const int before = int(OccupiedCells().size());
  Deal(TemplateOf(tc.shape), 1, 5);
  const int n = int(tc.pieceCells.size());
  H().TakeSounds();

  DragTo(1, tc.target);
  ASSERT_EQ(GameController::Score(), n) << "placement points come with the drop";
  const double dropTime = H().GameTime();
  const engine::Vec3 rest = Gc()->_bgItemInGameContainerDefaultPosition;

  float maxShake = 0;
  std::string picture, word;
  std::vector<std::string> sounds;
  while (H().GameTime() - dropTime < 2.0) {
    H().Frames(1);
    double t = H().GameTime() - dropTime;
    if (t < 0.28) {
      ASSERT_EQ(GameController::Score(), n) << "nothing more before 0.3 s, t=" << t;
    }
    maxShake = std::max(maxShake, (Gc()->_bgItemInGameContainer->localPosition - rest).Length());
    if (picture.empty()) picture = ShownBonusPicture(), word = ShownBonusWord();
    for (auto& s : H().TakeSounds()) sounds.push_back(s);
  }

  EXPECT_EQ(GameController::Score(), n + tc.bonus + tc.cleared);
  EXPECT_EQ(int(OccupiedCells().size()), before + n - tc.cleared);
  for (int r : tc.rows)
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(Cell(Index(c, r))->HasItem) << "row " << r;
  for (int c : tc.cols)
    for (int r = 0; r < 8; ++r) EXPECT_FALSE(Cell(Index(c, r))->HasItem) << "column " << c;
  EXPECT_EQ(Gc()->comboEat, 1);
  EXPECT_EQ(picture, tc.picture);
  const std::map<std::string, std::string> words = {
      {"", ""}, {"bonus_2", "Great!"}, {"bonus_3", "Excellent!"}, {"bonus_4", "Amazing!"}};
  EXPECT_EQ(word, words.at(tc.picture)) << "the ribbon's word, drawn from the font";

  auto* audio = AudioManager::Instance;
  ASSERT_NE(audio, nullptr);
  for (SoundInfor AudioManager::*v : {&AudioManager::Perfect, &AudioManager::Excellent, &AudioManager::Amazing}) {
    std::string clip = ClipName(audio->*v);
    if (clip.empty()) continue;
    bool heard = std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
    EXPECT_EQ(heard, v == tc.voice) << clip;
  }
  if (tc.shake)
    EXPECT_GT(maxShake, 0.01f) << "the board shakes for three or more lines";
  else
    EXPECT_LT(maxShake, 1e-4f);
  EXPECT_LT((Gc()->_bgItemInGameContainer->localPosition - rest).Length(), 1e-4f) << "the shake ends at rest";
}

INSTANTIATE_TEST_SUITE_P(
    Clears, LineClearTest,
    ::testing::Values(
        ClearCase{"OneRow", {"#"}, 56, {7}, {}, {56}, 0, 8, "", nullptr, false},
        ClearCase{"TwoRows", {"##", "##"}, 51, {6, 7}, {}, {51, 52, 59, 60}, 5, 16, "bonus_2", &AudioManager::Perfect,
                  false},
        ClearCase{"ThreeRows", {"#", "#", "#"}, 40, {5, 6, 7}, {}, {40, 48, 56}, 10, 24, "bonus_3",
                  &AudioManager::Excellent, true},
        ClearCase{"ThreeRowsAndThreeColumns", {"###", "###", "###"}, 0, {0, 1, 2}, {0, 1, 2},
                  {0, 1, 2, 8, 9, 10, 16, 17, 18}, 15, 39, "bonus_4", &AudioManager::Amazing, true}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

class LineClearWaveTest : public BoardFixture {};

// A cleared cell starts to fade, and scores, 0.05 + 0.08 * k s after the clear, k being its
// step distance from the dropped piece along the cleared lines.
TEST_F(LineClearWaveTest, CellsScoreAsTheWaveReachesThem) {
  StartPlain();
  const int drop = Index(3, 4);
  FillRows({4}, {drop});
  for (int r = 0; r < 8; ++r)
    if (r != 4) Fill(Index(3, r));
  Deal(TemplateOf({"#"}));
  DragTo(1, drop);
  const double dropTime = H().GameTime();

  // Row 4 and column 3 from (3, 4): k = 0 .. 4 reach 1, 4, 4, 4, 2 cells.
  const int perStep[] = {1, 4, 4, 4, 2};
  const int base = 1 + 5;  // placement + bonus for two lines
  std::vector<double> reached(5, -1);
  while (H().GameTime() - dropTime < 1.5) {
    H().Frames(1);
    int got = GameController::Score() - base, cum = 0;
    for (int k = 0; k < 5; ++k) {
      cum += perStep[k];
      if (got >= cum && reached[size_t(k)] < 0) reached[size_t(k)] = H().GameTime() - dropTime;
    }
  }
  EXPECT_EQ(GameController::Score(), base + 15);
  for (int k = 0; k < 5; ++k) {
    double expected = 0.3 + 0.05 + 0.08 * k;
    EXPECT_GE(reached[size_t(k)], expected - 0.02) << "step " << k;
    EXPECT_LE(reached[size_t(k)], expected + 0.045) << "step " << k;
  }
}

TEST_F(LineClearWaveTest, ComboCountsConsecutiveClearingDrops) {
  StartPlain();
  FillRows({7}, {Index(0, 7)});
  FillRows({6}, {Index(0, 6)});
  for (int slot = 0; slot < 3; ++slot) Deal(TemplateOf({"#"}), slot);
  const int steps[][2] = {{0, Index(0, 7)}, {1, Index(0, 6)}, {2, Index(5, 2)}};
  const int combo[] = {1, 2, 0};
  for (int i = 0; i < 3; ++i) {
    DragTo(steps[i][0], steps[i][1]);
    H().Seconds(0.4);
    EXPECT_EQ(Gc()->comboEat, combo[i]) << "drop " << i;
  }
}

// While held over a spot that would complete a line, the line's cells take the held piece's
// colour; moving away gives them their own colour back.
TEST_F(LineClearWaveTest, LinesAboutToClearTakeTheHeldPiecesColour) {
  StartPlain();
  FillRows({7}, {Index(0, 7)}, 0);
  Block* piece = Deal(TemplateOf({"#"}), 1, 4);
  ASSERT_NE(piece, nullptr);
  H().PointerDown(SlotPoint(1));
  H().Frames(2);
  H().PointerMove(FingerFor(piece, Index(0, 7)));
  H().Frames(30);
  for (int c = 1; c < 8; ++c) {
    ASSERT_NE(Cell(Index(c, 7))->CurBlock, nullptr);
    EXPECT_EQ(Cell(Index(c, 7))->CurBlock->idColor, 4) << "column " << c;
    EXPECT_EQ(Cell(Index(c, 7))->CurBlock->idColorDefault, 0);
  }
  H().PointerMove(FingerFor(piece, Index(0, 2)));
  H().Frames(10);
  for (int c = 1; c < 8; ++c) EXPECT_EQ(Cell(Index(c, 7))->CurBlock->idColor, 0) << "column " << c;
  H().PointerUp(FingerFor(piece, Index(0, 2)));
  H().Frames(1);
}
