// Playing a record out: deal, drop, clear, test for game over, as the game does after each drop.
#include "board/ReplaySimulator.h"

#include <algorithm>

#include "board/RecordText.h"
#include "board/rules/Rotation.h"

namespace {
// Plays a record's moves on a board with its own dealer and compares the outcome with what the
// record claims. Verify reads the text if needed, then PlayOut compares content versions, calls
// Start with the seed and hands each move to Apply in order, stopping at the first fault. Faults
// travel as text, an empty string meaning none. Start has to come before Apply, since it deals the
// first pieces.
bool Listed(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Bumped whenever a rule changes what a record plays out to.
constexpr std::uint32_t kRulesRevision = 1;
}  // namespace

std::uint32_t ReplaySimulator::ContentVersion(const Dealer& dealer) {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](int v) {
    // Goes byte by byte from the lowest, so the result does not depend on the machine's byte
    // order.
    for (int k = 0; k < 4; ++k) h = (h ^ ((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF)) * 16777619u;
  };
  mix(static_cast<int>(kRulesRevision));
  mix(dealer.Colours());
  const PieceSetData& p = dealer.Pieces();
  for (const auto& t : p.all) {
    mix(t.id);
    mix(t.hard);
    for (auto [c, r] : dealer.Shape(t.id)) mix(c), mix(r);
    // The end marks here and after each list keep the borders in the hash: without them, moving an
    // id from the end of one list to the start of the next would change nothing.
    mix(-1000);
  }
  for (const auto* list : {&p.easy, &p.normal, &p.hard, &p.idNoneRotation, &p.idRotaTion2}) {
    for (int id : *list) mix(id);
    mix(-2000);
  }
  return h;
}

void ReplaySimulator::Start(std::uint64_t seed) {
  dealer.Reset(seed);
  board = {};
  slots = {};
  for (int& t : turns) t = 0;
  countBlock = 0;
  score = 0;
  combo = 0;
  over = false;
  // The deal reads the board and the count, so both are cleared first.
  dealer.Deal(board, countBlock, slots);
}

std::string ReplaySimulator::Apply(const ReplayMove& m) {
  if (over) return "the game was already over";
  // Tested before slot and cell are used as indexes.
  if (m.slot < 0 || m.slot > 2 || m.turns < 0 || m.turns > 3 || m.cell < -1 || m.cell >= BoardModel::kCells)
    return "a move outside the board";
  Dealer::Piece& piece = slots[static_cast<size_t>(m.slot)];
  if (piece.id < 0) return RecordText::Join({"slot ", m.slot, " is empty"});
  const PieceSetData& p = dealer.Pieces();
  if (m.turns != 0 && (Listed(p.idNoneRotation, piece.id) || dealer.Shape(piece.id).size() < 2))
    return RecordText::Join({"the piece in slot ", m.slot, " cannot be turned"});
  // Turns count from the dealt shape and replace the old value: 1, then 2, leaves the piece at 2,
  // not 3. They are kept without a drop too, for the game-over test.
  turns[m.slot] = m.turns;
  if (m.cell < 0) return "";
  // The id serves as an index into p.all, so ids must match positions there.
  const ShapeCells shape = BoardModel::ShapeOf(p.all[static_cast<size_t>(piece.id)], m.turns);
  if (!board.FitsAt(shape, m.cell))
    return RecordText::Join({"the piece in slot ", m.slot, " does not fit at cell ", m.cell});
  // A piece still turned when it lands has cost a rotator.
  lastTurned = !rules::TurnRefunds(m.turns, Listed(p.idRotaTion2, piece.id));
  last = board.Drop(shape, m.cell);
  score += last.points;
  combo = last.lines > 0 ? combo + 1 : 0;
  countBlock += 1;
  // piece refers into slots, so the slot must be emptied before the test for a fresh deal.
  piece = {};
  turns[m.slot] = 0;
  // A fresh deal never ends a game, even when nothing of it fits (its pieces only fade).
  if (std::all_of(slots.begin(), slots.end(), [](const Dealer::Piece& s) { return s.id < 0; })) {
    dealer.Deal(board, countBlock, slots);
    return "";
  }
  // The waiting pieces are tested as they lie, turned or not, as the game tests them.
  over = true;
  // One waiting piece that fits anywhere is enough to keep the game going.
  for (int u = 0; u < 3; ++u) {
    const auto& s = slots[static_cast<size_t>(u)];
    if (s.id >= 0 && board.FitsAnywhere(BoardModel::ShapeOf(p.all[static_cast<size_t>(s.id)], turns[u])))
      over = false;
  }
  return "";
}

std::string ReplaySimulator::PlayOut(const ReplayRecord& record) {
  const std::uint32_t here = ContentVersion(dealer);
  // Other content would deal other pieces, so nothing is played.
  if (record.content != here) {
    std::string why = "other content version: the record was dealt from ";
    RecordText::AppendHex(why, record.content, 8);
    why += ", this game is ";
    RecordText::AppendHex(why, here, 8);
    return why;
  }
  Start(record.seed);
  for (size_t i = 0; i < record.moves.size(); ++i)
    if (std::string f = Apply(record.moves[i]); !f.empty())
      return RecordText::Join({"move ", i + 1, ": ", f});
  return "";
}

ReplaySimulator::Verdict ReplaySimulator::Verify(const std::string& text, const Dealer& dealer) {
  std::string why;
  std::optional<ReplayRecord> record = ReplayRecord::Read(text, &why);
  if (!record) {
    Verdict v;
    v.error = why;
    return v;
  }
  return Verify(*record, dealer);
}

ReplaySimulator::Verdict ReplaySimulator::Verify(const ReplayRecord& record, const Dealer& dealer) {
  Verdict v;
  v.recorded = record.score;
  ReplaySimulator sim(dealer);
  const std::string fault = sim.PlayOut(record);
  // Score and drops are taken even after a fault, showing how far the play got.
  v.score = sim.score;
  v.drops = static_cast<int>(sim.countBlock);
  // The first difference decides the message, so a fault in a move comes before the mismatches it
  // would cause.
  if (!fault.empty())
    v.error = fault;
  else if (sim.score != record.score)
    v.error = RecordText::Join(
        {"the score does not match: ", sim.score, " played out, ", record.score, " recorded"});
  else if (sim.board.taken != record.board)
    v.error = "the board does not match the recorded end";
  else if (record.finished && !sim.over)
    v.error = "the record says the game ended, but a piece still fits";
  else if (!record.finished && sim.over)
    v.error = "the game ended before the record says";
  else
    v.ok = true;
  return v;
}
