// JsonValue against nlohmann-json on the texts the game reads and writes: the stored settings,
// the state report (built, written and read back) and the font description read at start.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonValue.h"

using engine::JsonValue;

namespace {

// The raw literals join into one text in which \" stays a backslash and a quote. keyMap is
// therefore a single long string holding JSON of its own: a parser has to unescape it but does not
// descend into it.
const std::string kSettings =
    R"({"BestScore":18240,"CountGame":57,"MusicOn":1,"SoundOn":1,"NumRotate":3,"SoundVolume":0.75,)"
    R"("isTutorialDone":1,"lastVersion":"1.4.2","keyMap":"{\"score\":128,\"dataMap\":[56,57,63],)"
    R"(\"dataColor\":[3,3,5],\"infoBlockSaves\":[{\"indexSpawn\":0,\"idPrefab\":4,\"idColor\":1}]}"})";

// The report's shape: scalars, 64-cell boards and three waiting pieces with float positions.
template <class J>
J BuildReport() {
  // Uses only calls that both value types offer, so the two libraries build the same tree from the
  // same code.
  J s = J::object();
  s["Score"] = 1280;
  s["BestScore"] = 18240;
  s["isTutorial"] = false;
  s["NumRotate"] = 3;
  s["timeScale"] = 1.0f;
  s["notice"] = nullptr;
  s["IsPlaying"] = true;
  s["IsLock"] = false;
  s["CountBlock"] = 41;
  s["comboEat"] = 2;
  s["isRotateOn"] = false;
  J board = J::array(), preview = J::array();
  for (int i = 0; i < 64; ++i) {
    // Every third cell holds a colour from 0 to 6 and the others -1: cell 9 gets 2, cell 10 gets
    // -1. That fills 22 of the 64 cells; the preview below fills 13.
    board.push_back(i % 3 ? -1 : i % 7);
    preview.push_back(i % 5 ? -1 : 2);
  }
  s["board"] = board;
  s["preview"] = preview;
  J slots = J::array();
  for (int u = 0; u < 3; ++u) {
    J cells = J::array();
    // Piece 1, cell 2 lands at x = -1.8 + 1.8 + 0.9 = 0.9. Most of these floats have no short
    // exact form, which makes number writing part of the work.
    for (int c = 0; c < 4; ++c) cells.push_back(J::array({-1.8f + 1.8f * float(u) + 0.45f * float(c), -3.25f}));
    // nlohmann takes a brace list made only of pairs that start with a string as an object, so
    // this appends one object with seven keys, not nested arrays.
    slots.push_back({{"id", u * 5},
                     {"color", u + 1},
                     {"CanUse", true},
                     {"IsRotate", false},
                     {"angle", 90.0f * float(u)},
                     {"pos", J::array({-1.8f + 1.8f * float(u), -3.6f})},
                     {"cells", cells}});
  }
  s["slots"] = slots;
  s["visible"] = J::array({"Board"});
  return s;
}

std::string FontText() {
  // Binary mode keeps the bytes as they are on disk, so size() is the true length. A file that
  // cannot be opened yields an empty string.
  std::ifstream in(std::string(BP_ASSETS_DIR) + "/font.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void OursParse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    // A fresh value each time, so no parse meets an earlier tree; freeing the tree is timed here
    // as it is for the temporary in TheirsParse.
    JsonValue v;
    benchmark::DoNotOptimize(JsonValue::Parse(text, v));
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

void TheirsParse(benchmark::State& state, const std::string& text) {
  // No callback and no exceptions: malformed text gives a discarded value instead of a throw.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

void BM_SettingsParse_Ours(benchmark::State& s) { OursParse(s, kSettings); }
void BM_SettingsParse_Nlohmann(benchmark::State& s) { TheirsParse(s, kSettings); }
void BM_FontParse_Ours(benchmark::State& s) { OursParse(s, FontText()); }
void BM_FontParse_Nlohmann(benchmark::State& s) { TheirsParse(s, FontText()); }
// The text is made once, before the timed loop, and lives until the call returns. Each library
// reads back its own output, so the two texts may differ in length.
void BM_ReportParse_Ours(benchmark::State& s) { OursParse(s, BuildReport<JsonValue>().dump()); }
void BM_ReportParse_Nlohmann(benchmark::State& s) { TheirsParse(s, BuildReport<nlohmann::json>().dump()); }

void BM_SettingsDump_Ours(benchmark::State& state) {
  JsonValue v;
  JsonValue::Parse(kSettings, v);
  for (auto _ : state) benchmark::DoNotOptimize(v.dump());
}
void BM_SettingsDump_Nlohmann(benchmark::State& state) {
  const auto v = nlohmann::json::parse(kSettings);
  for (auto _ : state) benchmark::DoNotOptimize(v.dump());
}

// What the page's state() hook does each call: build the report and write it.
void BM_ReportBuildAndDump_Ours(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildReport<JsonValue>().dump());
}
void BM_ReportBuildAndDump_Nlohmann(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildReport<nlohmann::json>().dump());
}

// The tree is built outside the loop, so the gap between this and BM_ReportBuildAndDump_Ours is
// roughly the cost of building.
void BM_ReportDump_Ours(benchmark::State& state) {
  const JsonValue v = BuildReport<JsonValue>();
  for (auto _ : state) benchmark::DoNotOptimize(v.dump());
}
void BM_ReportDump_Nlohmann(benchmark::State& state) {
  const nlohmann::json v = BuildReport<nlohmann::json>();
  for (auto _ : state) benchmark::DoNotOptimize(v.dump());
}

BENCHMARK(BM_SettingsParse_Ours);
BENCHMARK(BM_SettingsParse_Nlohmann);
BENCHMARK(BM_SettingsDump_Ours);
BENCHMARK(BM_SettingsDump_Nlohmann);
BENCHMARK(BM_ReportBuildAndDump_Ours);
BENCHMARK(BM_ReportBuildAndDump_Nlohmann);
BENCHMARK(BM_ReportDump_Ours);
BENCHMARK(BM_ReportDump_Nlohmann);
BENCHMARK(BM_ReportParse_Ours);
BENCHMARK(BM_ReportParse_Nlohmann);
BENCHMARK(BM_FontParse_Ours);
BENCHMARK(BM_FontParse_Nlohmann);

}  // namespace

BENCHMARK_MAIN();
