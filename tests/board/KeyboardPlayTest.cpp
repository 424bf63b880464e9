// A game without a pointer, through the runner's key op: pieces chosen by number or Tab,
// moved by the arrows with the landing preview, dropped by Enter (or sent back where they do
// not fit), turned by R under the rotator rules; popups by arrows and Enter with a focus ring;
// and what a screen reader is told on the way.
#include <nlohmann/json.hpp>

#include "Automation.h"
#include "BoardFixture.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "ui/PopupController.h"
#include "ui/PopupPause.h"

using nlohmann::json;

class KeyboardPlayTest : public BoardFixture {
 protected:
  json Ask(const json& request) { return json::parse(Session().HandleLine(request.dump())); }
  AutomationSession& Session() {
    if (!session_) session_ = std::make_unique<AutomationSession>(H());
    return *session_;
  }
  // A key pressed and released, then time for the preview to follow (it waits 0.05 s).
  void Press(const std::string& key, int frames = 4) {
    json a = Ask({{"op", "key"}, {"key", key}, {"action", "press"}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    Ask({{"op", "frames"}, {"n", frames}});
  }
  std::vector<std::string> Announced() {
    return Ask({{"op", "announced"}})["texts"].get<std::vector<std::string>>();
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& part) {
    for (auto& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  json State() { return Ask({{"op", "state"}}); }
  int FirstUsableSlot() {
    json slots = State()["slots"];
    for (int s = 0; s < 3; ++s)
      if (!slots[size_t(s)].is_null() && slots[size_t(s)]["CanUse"].get<bool>()) return s;
    return -1;
  }
  // Walks the chosen piece over the board row by row from the top-left until the screen
  // reader says it lands; false when no place was found.
  bool WalkToAFit() {
    for (int i = 0; i < 8; ++i) Press("ArrowUp", 2), Press("ArrowLeft", 2);
    Ask({{"op", "frames"}, {"n", 4}});
    Announced();
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // A step against the board's edge moves nothing and says the same place again.
        if (col > 0)
          Press((row % 2 == 0) ? "ArrowRight" : "ArrowLeft");
        else if (row > 0)
          Press("ArrowDown");
        else
          Press("ArrowLeft");
        if (Has(Announced(), "lands at")) return true;
      }
    }
    return false;
  }

 private:
  std::unique_ptr<AutomationSession> session_;
};

TEST_F(KeyboardPlayTest, TenDropsByKeysAlone) {
  StartDealt();
  Announced();
  const int startScore = GameController::Score();
  int drops = 0;
  for (int attempt = 0; attempt < 20 && drops < 10 && Gc()->IsPlaying; ++attempt) {
    const int slot = FirstUsableSlot();
    if (slot < 0) break;
    Press(std::to_string(slot + 1), 24);  // said once grown to full size (0.3 s) and previewed
    ASSERT_TRUE(Has(Announced(), "Piece " + std::to_string(slot + 1)));
    ASSERT_TRUE(WalkToAFit()) << "no place found for the piece in slot " << slot + 1;
    const float placed = Gc()->CountBlock;
    Press("Enter", 40);  // the 0.3 s settle and the clear
    ASSERT_EQ(Gc()->CountBlock, placed + 1) << "Enter did not drop the piece";
    ASSERT_TRUE(Has(Announced(), "Score ")) << "no score said after the drop";
    ++drops;
  }
  EXPECT_EQ(drops, 10);
  EXPECT_GT(GameController::Score(), startScore);
}

// Enter where the piece does not fit sends it back to its slot, as a release there does.
TEST_F(KeyboardPlayTest, ADropWhereThePieceDoesNotFitSendsItBack) {
  StartPlain();
  Fill(Index(0, 0), 3);
  Block* piece = Deal(TemplateOf({"##"}), 1, 4);
  ASSERT_NE(piece, nullptr);
  Announced();
  Press("2", 20);
  for (int i = 0; i < 8; ++i) Press("ArrowUp", 2), Press("ArrowLeft", 2);
  Ask({{"op", "frames"}, {"n", 6}});
  const auto said = Announced();
  EXPECT_TRUE(Has(said, "does not fit at row 1, column 1")) << ::testing::PrintToString(said);
  Press("Enter", 40);
  EXPECT_EQ(Gc()->CountBlock, 0);
  EXPECT_EQ(Gc()->BlockInSlot(1), piece) << "the piece is not back in its slot";
  EXPECT_EQ(State()["board"][size_t(Index(1, 0))], -1);
  // One step right it fits, and lands there.
  Press("2", 20);
  Press("ArrowRight");
  EXPECT_TRUE(Has(Announced(), "lands at row 1, column 2"));
  Press("Enter", 40);
  EXPECT_EQ(State()["board"][size_t(Index(1, 0))], 4);
  EXPECT_EQ(State()["board"][size_t(Index(2, 0))], 4);
}

// R turns the chosen piece in rotate mode: the first turn spends a rotator, turning it back
// to its dealt shape returns it; out of rotate mode R does nothing.
TEST_F(KeyboardPlayTest, RTurnsTheChosenPieceUnderTheRotatorRules) {
  StartPlain();
  GameController::SetNumRotate(3);
  Gc()->ToggleRotate(true);
  Block* piece = Deal(TemplateOf({"#.", "##"}), 0, 2);
  ASSERT_NE(piece, nullptr);
  Press("1", 20);
  Press("R", 12);
  EXPECT_EQ(GameController::NumRotate(), 2);
  EXPECT_EQ(piece->Angle(), 90.f);
  Press("R", 12);
  EXPECT_EQ(GameController::NumRotate(), 2) << "a rotatable piece turns again for free";
  Press("R", 12), Press("R", 12);
  EXPECT_EQ(piece->Angle(), 0.f);
  EXPECT_EQ(GameController::NumRotate(), 3) << "back to its dealt shape, the rotator comes back";
  Gc()->ToggleRotate(false);
  Press("R", 12);
  EXPECT_EQ(piece->Angle(), 0.f);
}

// Tab goes through the slots that hold a piece; a pointer press takes a piece held by keys back.
TEST_F(KeyboardPlayTest, TabChoosesTheNextPieceAndThePointerTakesOver) {
  StartPlain();
  Deal(TemplateOf({"#"}), 0, 1);
  Deal(TemplateOf({"#"}), 2, 5);
  Announced();
  Press("Tab", 24);
  EXPECT_TRUE(Has(Announced(), "Piece 1, orange"));
  Press("Tab", 24);
  EXPECT_TRUE(Has(Announced(), "Piece 3, green")) << "the empty slot 2 is skipped";
  EXPECT_NE(Gc()->BlockInSlot(0)->GetNode()->localScale.x, 1.0f) << "the first piece went back";
  H().PointerDown(engine::Vec2(0, 0));
  H().Frames(20);
  H().PointerUp(engine::Vec2(0, 0));
  H().Frames(20);
  EXPECT_NEAR(Gc()->BlockInSlot(2)->GetNode()->localScale.x, 0.5f, 1e-3f)
      << "the press sent the keys' piece home";
  EXPECT_EQ(Gc()->CountBlock, 0);
}

// Escape opens the pause popup; the arrows bring a focus ring to its buttons and Enter
// presses the ringed one.
TEST_F(KeyboardPlayTest, PopupButtonsByArrowsAndEnterWithAFocusRing) {
  PopupController* popups = UIController::Instance->Popup;
  Press("Escape", 20);
  ASSERT_TRUE(popups->popupPause->GetNode()->ActiveInHierarchy());
  engine::Node* ring = engine::Scene::Current()->Find("KeyFocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->ActiveInHierarchy()) << "no ring before a key asks for one";
  Press("ArrowDown", 2);  // the main action first: CONTINUE
  ASSERT_TRUE(ring->ActiveInHierarchy());
  engine::Node* cont = popups->popupPause->GetNode()->Find("btContinue");
  EXPECT_NEAR(ring->Position().y, cont->Position().y, 1e-3f);
  Press("ArrowDown", 2);  // RESTART, below it
  EXPECT_NEAR(ring->Position().y, popups->popupPause->GetNode()->Find("btReplay")->Position().y, 1e-3f);
  Press("ArrowUp", 2);
  Press("Enter", 20);
  EXPECT_FALSE(popups->popupPause->GetNode()->ActiveInHierarchy()) << "Enter did not press CONTINUE";
  EXPECT_FALSE(ring->ActiveInHierarchy());
  EXPECT_TRUE(Gc()->IsPlaying);
}

TEST_F(KeyboardPlayTest, UnknownKeysAndActionsAreRefused) {
  for (const json& bad : {json{{"op", "key"}, {"key", "F13"}, {"action", "press"}},
                          json{{"op", "key"}, {"key", "Enter"}, {"action", "tap"}}, json{{"op", "key"}}}) {
    json a = Ask(bad);
    EXPECT_FALSE(a["ok"].get<bool>()) << bad.dump();
  }
}
