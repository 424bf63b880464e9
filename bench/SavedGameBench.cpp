// The saved game on the real scene (headless): writing a full board with three pieces and
// restoring it, against an in-memory store; the disk save (temporary file, fsync, rename,
// fsync of the folder) of that store is timed on its own.
// Goal: write and restore under 1 ms each, the fsync excluded. Recorded on the 15-core build
// machine under load, RelWithDebInfo, medians of 3 runs: write 0.8 us (459-byte record),
// restore 119 us, disk save of the store 0.58 ms wall (0.2 ms CPU) on this machine's disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "board/BackgroundItem.h"
#include "board/BlockItem.h"
#include "board/GameController.h"
#include "board/PoolingBlock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/FileStorage.h"
#include "engine/settings/Settings.h"

using engine::Settings;

namespace {

class MemoryStorage : public engine::Storage {
 public:
  std::optional<std::string> Load(std::string*) override { return bytes; }
  bool Save(const std::string& b, std::string*) override {
    bytes = b;
    return true;
  }
  std::string MoveAside() override { return ""; }
  std::string Describe() const override { return "memory"; }
  std::string bytes;
};

// 56 cells (a gap in every row and column, so nothing clears) and three pieces.
struct FullBoard {
  std::unique_ptr<engine::Harness> h;
  GameController* gc = nullptr;
  MemoryStorage memory;

  FullBoard() {
    engine::Log::SetEcho(false);
    GameController::isFisrtOpenApp = false;  // the home screen starts no game by itself
    engine::Harness::Options o;
    o.settings["Tutorial"] = 1;
    h = std::make_unique<engine::Harness>(o);
    gc = GameController::Instance;
    h->Frames(2);
    gc->isFisrt = false;
    gc->StartGame(false);
    Lay();
    Settings::Attach(&memory);  // the scene keeps running; only its store is swapped
  }
  ~FullBoard() { Settings::Detach(); }
  void Lay() {
    gc->ReplayGame();
    gc->isSavegame = true;
    std::vector<int> cells, colours;
    for (int i = 0; i < 64; ++i)
      if (i % 8 != i / 8) cells.push_back(i), colours.push_back(i % 7);
    gc->SpawnBoxInMap(cells, &colours);
    gc->SpawnOneItem(gc->BlockAllPrefabs[0], 0, 1);
    gc->SpawnOneItem(gc->BlockAllPrefabs[1], 1, 2);
    gc->SpawnOneItem(gc->BlockAllPrefabs[2], 2, 3);
    GameController::SetScore(123456);
    gc->CountBlock = 321;
  }
};

void BM_WriteFullBoard(benchmark::State& state) {
  FullBoard b;
  for (auto _ : state) {
    // A new score each time, so every save really writes.
    GameController::SetScore(123456 + int(state.iterations() % 1000));
    b.gc->SaveGame();
  }
  state.counters["record_bytes"] = double(Settings::GetString("keyMap").size());
}
BENCHMARK(BM_WriteFullBoard)->Unit(benchmark::kMicrosecond);

void BM_RestoreFullBoard(benchmark::State& state) {
  FullBoard b;
  b.gc->SaveGame();
  const std::string record = Settings::GetString("keyMap");
  for (auto _ : state) {
    state.PauseTiming();
    b.gc->ReplayGame();  // an empty board, as a scene's first start has it
    b.h->Frames(1);      // killed tweens and routines are freed by a frame, as in play
    Settings::SetString("keyMap", record);
    b.gc->isFisrt = true;
    state.ResumeTiming();
    b.gc->LoadGame(false);
  }
  if (b.gc->BoardItems[1]->HasItem != true) state.SkipWithError("the board was not restored");
}
BENCHMARK(BM_RestoreFullBoard)->Unit(benchmark::kMicrosecond);

// The durable part of a save: the whole store with a full-board record, to a real file.
void BM_DiskSaveOfTheStoreFsync(benchmark::State& state) {
  FullBoard b;
  b.gc->SaveGame();
  const auto dir = std::filesystem::temp_directory_path() / ("bp-bench-save-" + std::to_string(::getpid()));
  engine::FileStorage disk((dir / "settings.json").string());
  std::string bytes = Settings::ToJson();
  for (auto _ : state) {
    std::string error;
    if (!disk.Save(bytes, &error)) state.SkipWithError(error.c_str());
  }
  state.counters["store_bytes"] = double(bytes.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DiskSaveOfTheStoreFsync)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
