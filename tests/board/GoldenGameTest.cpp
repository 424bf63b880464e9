// The golden game: a seeded game of scripted drops through the runner's protocol must end on
// the state hash kept in tests/golden/golden-game.json, the same file the browser test plays.
// A change of rules, dealing or scoring in either build shows here as a different hash.
// BP_GOLDEN_WRITE=1 deals and plays a new script (greedy drops) and writes the file afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Automation.h"
#include "engine/platform/headless/Harness.h"
#include "services/GameClock.h"

using nlohmann::json;

namespace {
constexpr float kSpacing = 0.82f, kSlotScale = 0.5f, kLift = 2;  // as the page's bot reads them
const std::string kFile = std::string(BP_SOURCE_DIR) + "/tests/golden/golden-game.json";

struct Session {
  engine::Harness harness;
  AutomationSession protocol{harness};
  explicit Session(std::uint64_t seed) : harness(Options(seed)) {}
  static engine::Harness::Options Options(std::uint64_t seed) {
    engine::Harness::Options o;
    o.seed = seed;
    return o;
  }
  json Ask(const json& r) {
    json a = protocol.Handle(r);
    EXPECT_TRUE(a.value("ok", false)) << r.dump() << " -> " << a.dump();
    return a;
  }
};

// The cells a slot's piece would take with its first cell on `anchor`, or empty where it
// does not fit the board as it stands.
std::vector<int> Cells(const json& piece, int anchor, const json& board) {
  const auto& c = piece["cells"];
  const float px = piece["pos"][0], py = piece["pos"][1];
  const float x0 = (float(c[0][0]) - px) / kSlotScale, y0 = (float(c[0][1]) - py) / kSlotScale;
  std::vector<int> out;
  for (const auto& p : c) {
    const int dc = int(std::lround(((float(p[0]) - px) / kSlotScale - x0) / kSpacing));
    const int dr = int(std::lround((y0 - (float(p[1]) - py) / kSlotScale) / kSpacing));
    const int col = anchor % 8 + dc, row = anchor / 8 + dr;
    if (col < 0 || col > 7 || row < 0 || row > 7 || board[size_t(col + row * 8)] != -1) return {};
    out.push_back(col + row * 8);
  }
  return out;
}

// A drop as a finger makes it: press on the slot, carry, hold, release, and let it settle.
void Drop(Session& s, int slot, int anchor) {
  json st = s.Ask({{"op", "state"}});
  const json& piece = st["slots"][size_t(slot)];
  ASSERT_TRUE(piece.is_object()) << "slot " << slot << " is empty";
  ASSERT_FALSE(Cells(piece, anchor, st["board"]).empty()) << "slot " << slot << " does not fit on " << anchor;
  const float px = piece["pos"][0], py = piece["pos"][1];
  const float ox = (float(piece["cells"][0][0]) - px) / kSlotScale,
              oy = (float(piece["cells"][0][1]) - py) / kSlotScale;
  json cell = s.Ask({{"op", "cell"}, {"index", anchor}})["pos"];
  const float fx = float(cell[0]) - ox, fy = float(cell[1]) - oy - kLift;
  s.Ask({{"op", "pointer"}, {"action", "down"}, {"x", px}, {"y", py}});
  s.Ask({{"op", "frames"}, {"n", 2}});
  s.Ask({{"op", "pointer"}, {"action", "move"}, {"x", fx}, {"y", fy}});
  s.Ask({{"op", "frames"}, {"n", 30}});
  s.Ask({{"op", "pointer"}, {"action", "up"}, {"x", fx}, {"y", fy}});
  s.Ask({{"op", "frames"}, {"n", 150}});
}

void StartPastTutorial(Session& s) {
  s.Ask({{"op", "set"}, {"key", "Tutorial"}, {"value", 1}});
  s.Ask({{"op", "set"}, {"key", "LastDayClaimedGift"}, {"value", GameClock::LocalDate()}});
  s.Ask({{"op", "lifecycle"}, {"event", "reload"}});
  s.Ask({{"op", "wait"}, {"seconds", 6.5}});
}

// Greedy: the drop that clears the most lines, else the first that fits.
std::pair<int, int> Choose(const json& st) {
  std::pair<int, int> best{-1, -1};
  int bestLines = -1;
  for (int slot = 0; slot < 3; ++slot) {
    const json& piece = st["slots"][size_t(slot)];
    if (!piece.is_object() || !piece.value("CanUse", false)) continue;
    for (int a = 0; a < 64; ++a) {
      auto cells = Cells(piece, a, st["board"]);
      if (cells.empty()) continue;
      std::vector<bool> f(64);
      for (int i = 0; i < 64; ++i) f[size_t(i)] = st["board"][size_t(i)] != -1;
      for (int i : cells) f[size_t(i)] = true;
      int lines = 0;
      for (int k = 0; k < 8; ++k) {
        bool row = true, col = true;
        for (int j = 0; j < 8; ++j) row &= f[size_t(j + k * 8)], col &= f[size_t(k + j * 8)];
        lines += row + col;
      }
      if (lines > bestLines) best = {slot, a}, bestLines = lines;
    }
  }
  return best;
}
}  // namespace

TEST(GoldenGame, ScriptedDropsEndOnTheKeptHash) {
  if (std::getenv("BP_GOLDEN_WRITE")) {
    Session s(20261226);
    StartPastTutorial(s);
    json drops = json::array();
    for (int n = 0; n < 16; ++n) {
      auto [slot, anchor] = Choose(s.Ask({{"op", "state"}}));
      if (slot < 0) break;
      Drop(s, slot, anchor);
      drops.push_back({slot, anchor});
    }
    json st = s.Ask({{"op", "state"}});
    json out = {{"seed", 20261226}, {"drops", drops}, {"score", st["Score"]}, {"hash", st["hash"]}};
    std::ofstream(kFile) << out.dump(1) << "\n";
    GTEST_SKIP() << "wrote " << kFile;
  }
  std::ifstream in(kFile);
  ASSERT_TRUE(in) << kFile;
  const json golden = json::parse(in);
  Session s(golden["seed"].get<std::uint64_t>());
  StartPastTutorial(s);
  for (const auto& d : golden["drops"]) {
    SCOPED_TRACE(d.dump());
    Drop(s, d[0], d[1]);
    if (HasFatalFailure()) return;
  }
  json st = s.Ask({{"op", "state"}});
  EXPECT_EQ(st["Score"], golden["score"]);
  EXPECT_EQ(st["hash"], golden["hash"]) << "the game ended elsewhere; board " << st["board"].dump();
}
