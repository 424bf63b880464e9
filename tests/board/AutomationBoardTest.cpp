// The runner's protocol over the game scene: numbers out of range are refused and change
// nothing, "set" deletes with null, the README's drop recipe holds, and "board" reports what
// is placed while a held piece shows its preview.
#include <nlohmann/json.hpp>

#include "Automation.h"
#include "BoardFixture.h"
#include "engine/input/Input.h"

using nlohmann::json;

class AutomationBoardTest : public BoardFixture {
 protected:
  // One protocol line in, its parsed answer out.
  json Ask(const char* line) { return json::parse(Session().HandleLine(line)); }
  json Ask(const json& request) { return json::parse(Session().HandleLine(request.dump())); }
  AutomationSession& Session() {
    if (!session_) session_ = std::make_unique<AutomationSession>(H());
    return *session_;
  }
  json Pointer(const char* action, engine::Vec2 p) {
    return Ask(json{{"op", "pointer"}, {"action", action}, {"x", p.x}, {"y", p.y}});
  }

 private:
  std::unique_ptr<AutomationSession> session_;
};

TEST_F(AutomationBoardTest, NumbersOutOfRangeAreRefusedAndChangeNothing) {
  Ask(R"({"op":"set","key":"probe","value":5})");
  const std::uint64_t frame = H().Frame();
  struct Case {
    const char* line;
    const char* errorFragment;
  };
  const Case refused[] = {
      {R"({"op":"frames","n":3000000000})", "\"n\""},
      {R"({"op":"frames","n":2.5})", "\"n\""},
      {R"({"op":"drag","from":[0,0],"to":[1,1],"frames":3000000000})", "\"frames\""},
      {R"({"op":"pointer","action":"down","x":1e300,"y":0})", "\"x\""},
      {R"({"op":"set","key":"probe","value":4294967295})", "out of range"},
      {R"({"op":"set","key":"probe","value":-2147483649})", "out of range"},
      {R"({"op":"set","key":"probe","value":18446744073709551615})", "out of range"},
      {R"({"op":"set","key":"probe","value":1e300})", "out of range"},
      {R"({"op":"cell","index":4294967296})", "no board cell"},
      {R"({"op":"cell","index":64})", "no board cell"},
      {R"({"op":"wait","seconds":1e9})", "\"seconds\""},
      {R"({"op":"wait","seconds":601})", "\"seconds\""},
      {R"({"op":"frames","n":2147483648})", "\"n\""},
      {R"({"op":"frames","n":36001})", "\"n\""},
      {R"({"op":"drag","from":[0,0],"to":[1,1],"frames":2147483647})", "\"frames\""},
      {R"({"op":"clock","now":"2027-01-01T09:00:00Z","utcOffsetMinutes":4294967301})", "utcOffsetMinutes"},
      {R"({"op":"clock","now":"2027-01-01T09:00:00Z","utcOffsetMinutes":841})", "utcOffsetMinutes"},
      {R"({"op":"ads","mode":"fail","count":4294967297})", "\"count\""},
      {R"({"op":"ads","mode":"fail","count":-1})", "\"count\""},
      {R"({"op":"set","key":"probe","value":1e39})", "out of range"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.line);
    json a = Ask(c.line);
    EXPECT_FALSE(a["ok"].get<bool>()) << a.dump();
    EXPECT_NE(a.value("error", "").find(c.errorFragment), std::string::npos) << a.dump();
  }
  EXPECT_EQ(H().Frame(), frame) << "a refused command ran frames";
  EXPECT_EQ(engine::Settings::GetInt("probe", 0), 5);
  EXPECT_FALSE(engine::Input::PointerHeld());

  // The edges themselves are accepted.
  EXPECT_TRUE(Ask(R"({"op":"set","key":"probe","value":2147483647})")["ok"].get<bool>());
  EXPECT_EQ(engine::Settings::GetInt("probe", 0), 2147483647);
  EXPECT_TRUE(Ask(R"({"op":"set","key":"probe","value":-2147483648})")["ok"].get<bool>());
  EXPECT_EQ(engine::Settings::GetInt("probe", 0), -2147483648);
  EXPECT_TRUE(Ask(R"({"op":"cell","index":63})")["ok"].get<bool>());
  json clock = Ask(R"({"op":"clock","now":"2027-01-01T09:00:00Z","utcOffsetMinutes":-840})");
  EXPECT_EQ(clock.value("utcOffsetMinutes", 0), -840) << clock.dump();
  EXPECT_EQ(Ask(R"({"op":"ads","mode":"fail","count":3})").value("failsLeft", -1), 3);
  Ask(R"({"op":"ads","mode":"fill"})");
  Ask(R"({"op":"clock","system":true})");

  // null deletes the key, in memory and on disk.
  EXPECT_TRUE(Ask(R"({"op":"set","key":"probe","value":null})")["ok"].get<bool>());
  EXPECT_FALSE(engine::Settings::HasKey("probe"));
  EXPECT_FALSE(Ask(R"({"op":"settings"})")["values"].contains("probe"));
  EXPECT_FALSE(engine::Settings::IsDirty());
}

// The drop recipe of the README, as written: down on the slot, 2 frames, move, 30 frames, up.
// With a single frame before the move nothing is picked up.
TEST_F(AutomationBoardTest, TheReadmeDropRecipeLandsAPiece) {
  for (int before : {1, 2}) {
    SCOPED_TRACE(before);
    StartPlain();
    Block* piece = Deal(TemplateOf({"#"}), 1, 2);
    ASSERT_NE(piece, nullptr);
    engine::Vec2 finger = FingerFor(piece, Index(5, 5));
    Pointer("down", SlotPoint(1));
    Ask(json{{"op", "frames"}, {"n", before}});
    Pointer("move", finger);
    Ask(R"({"op":"frames","n":30})");
    Pointer("up", finger);
    Ask(R"({"op":"frames","n":1})");
    json board = Ask(R"({"op":"state"})")["board"];
    EXPECT_EQ(board[size_t(Index(5, 5))], before >= 2 ? 2 : -1);
    H().Seconds(0.5);
  }
}

// While a held piece hovers where it would complete a row, "board" still says what is placed;
// "preview" shows the piece's colour where it would land and over the row it would clear.
TEST_F(AutomationBoardTest, BoardReportsPlacedColoursWhilePreviewShowsTheHeldPiece) {
  StartPlain();
  FillRows({7}, {Index(3, 7), Index(4, 7)}, 1);
  Block* piece = Deal(TemplateOf({"##"}), 1, 4);
  ASSERT_NE(piece, nullptr);
  engine::Vec2 finger = FingerFor(piece, Index(3, 7));
  Pointer("down", SlotPoint(1));
  Ask(R"({"op":"frames","n":2})");
  Pointer("move", finger);
  Ask(R"({"op":"frames","n":30})");

  json s = Ask(R"({"op":"state"})");
  ASSERT_EQ(s["board"].size(), 64u);
  ASSERT_EQ(s["preview"].size(), 64u);
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c);
    bool gap = c == 3 || c == 4;
    EXPECT_EQ(s["board"][size_t(Index(c, 7))], gap ? -1 : 1) << "the placed colour, not the tint";
    EXPECT_EQ(s["preview"][size_t(Index(c, 7))], 4);
    EXPECT_EQ(s["preview"][size_t(Index(c, 6))], -1);
  }

  // Moved away over empty space, the tint and the preview are gone.
  Pointer("move", FingerFor(piece, Index(3, 2)));
  Ask(R"({"op":"frames","n":10})");
  s = Ask(R"({"op":"state"})");
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(s["preview"][size_t(Index(c, 7))], -1);
    EXPECT_EQ(s["board"][size_t(Index(c, 7))], c == 3 || c == 4 ? -1 : 1);
  }
  EXPECT_EQ(s["preview"][size_t(Index(3, 2))], 4);
  EXPECT_EQ(s["preview"][size_t(Index(4, 2))], 4);
  Pointer("up", FingerFor(piece, Index(3, 2)));
  Ask(R"({"op":"frames","n":1})");
}
