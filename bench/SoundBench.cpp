// The cost of making each game sound from its recipe, the work done on a sound's first play.
// Every one should take well under a frame (the aim is below 2 ms each).
#include <benchmark/benchmark.h>

#include "ui/SoundRecipes.h"

namespace {

void MakeOne(benchmark::State& state, const std::string& name) {
  size_t samples = 0;
  for (auto _ : state) {
    auto sound = MakeSound(name);
    samples = sound.Samples().size();
    benchmark::DoNotOptimize(sound.Samples().data());
  }
  state.counters["samples"] = double(samples);
  state.SetItemsProcessed(state.iterations() * std::int64_t(samples));
}

void MakeAll(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& name : SoundRecipeNames()) benchmark::DoNotOptimize(MakeSound(name).Samples().data());
}
BENCHMARK(MakeAll)->Unit(benchmark::kMillisecond);

const bool registered = [] {
  for (const auto& name : SoundRecipeNames())
    benchmark::RegisterBenchmark(("MakeSound/" + name).c_str(), MakeOne, name)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
