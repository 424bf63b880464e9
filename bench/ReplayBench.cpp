// Checking game records without a scene: long games made by a bot on the scene-free rules,
// written as records and played out again, as --verify-replay does after reading the content.
// Goal: at least 10,000 drops a second. Figures from the build machine are in the report of
// the change; run it for this machine's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "board/ReplayCheck.h"
#include "board/ReplayStore.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"
#include "ui/PopupController.h"
#include "ui/UIController.h"

namespace {

std::string Read(const std::string& name) {
  std::ifstream f(std::string(BP_CONTENT_DIR) + "/" + name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

const Dealer& ContentDealer() {
  static Dealer d = [] {
    Dealer out;
    std::string error;
    ReplayCheck::DealerFromContent(Read("pieces.json"), Read("layout.json"), out, error);
    return out;
  }();
  return d;
}

// A game to its end by a bot that drops where the most lines clear, turning now and then.
ReplayRecord BotGame(std::uint64_t seed) {
  ReplaySimulator sim(ContentDealer());
  sim.Start(seed);
  ReplayRecord r;
  r.content = ReplaySimulator::ContentVersion(ContentDealer());
  r.seed = seed;
  std::uint32_t frame = 0;
  while (!sim.over && r.moves.size() < 5000) {
    int bestSlot = -1, bestCell = -1, bestTurns = 0, bestLines = -1;
    for (int u = 0; u < 3; ++u) {
      const auto& p = sim.slots[size_t(u)];
      if (p.id < 0) continue;
      for (int t = 0; t < 4; ++t) {
        if (t && (sim.dealer.Shape(p.id).size() < 2 || p.id == 0 || p.id == 8 || p.id == 10)) break;
        ShapeCells shape = BoardModel::ShapeOf(sim.dealer.Pieces().all[size_t(p.id)], t);
        for (int c = 0; c < 64; ++c) {
          BoardModel b = sim.board;
          if (!b.FitsAt(shape, c)) continue;
          int lines = b.Drop(shape, c).lines;
          if (lines > bestLines) bestSlot = u, bestCell = c, bestTurns = t, bestLines = lines;
        }
      }
    }
    if (bestSlot < 0) break;
    frame += 90;
    ReplayMove m{frame, bestSlot, bestTurns, bestCell};
    if (!sim.Apply(m).empty()) break;
    r.moves.push_back(m);
  }
  r.score = sim.score;
  r.board = sim.board.taken;
  r.finished = sim.over;
  return r;
}

void BM_VerifyRecord(benchmark::State& state) {
  std::vector<std::string> texts;
  std::int64_t drops = 0;
  size_t bytes = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    ReplayRecord r = BotGame(seed);
    texts.push_back(r.Write());
    drops += r.Drops();
    bytes += texts.back().size();
  }
  for (auto _ : state)
    for (const auto& t : texts) {
      auto v = ReplaySimulator::Verify(t, ContentDealer());
      if (!v.ok) state.SkipWithError(v.error.c_str());
      benchmark::DoNotOptimize(v);
    }
  state.counters["drops/s"] =
      benchmark::Counter(double(drops), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes/drop"] = double(bytes) / double(drops);
  state.counters["drops/game"] = double(drops) / double(texts.size());
}
BENCHMARK(BM_VerifyRecord)->Unit(benchmark::kMillisecond);

// The statistics screen's first frame: the popup opens over home with 20 stored games to read
// (and a best), its rows, chart and game picker filled in the frame it shows.
void BM_StatisticsFirstFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  GameController::isFisrtOpenApp = false;
  engine::Harness::Options o;
  o.settings.emplace("Tutorial", 1);
  engine::Harness h(o);
  for (std::uint64_t seed = 1; seed <= 20; ++seed) ReplayStore::AddFinished(BotGame(seed));
  engine::Settings::SetString(
      "stat_scores", "120,340,88,512,230,842,301,150,410,275,199,380,460,90,310,520,205,333,600,415");
  auto* popups = UIController::Instance ? UIController::Instance->Popup : nullptr;
  if (!popups || !popups->popupStats) return state.SkipWithError("no statistics popup");
  h.Frames(2);
  for (auto _ : state) {
    popups->ShowStats();
    h.Frames(1);
    state.PauseTiming();
    popups->Hide();
    h.Frames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StatisticsFirstFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
