// What the solver pays per probe: one round of a level played through the game to its outcome.
#include <benchmark/benchmark.h>

#include "solver/RoundPlayer.h"
#include "autoplay/Solutions.h"

namespace {

void BM_PlayCommittedLevelToItsOutcome(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto solutions = autoplay::loadSolutions(std::filesystem::path(WOBBLET_RESOURCES_BUILD) / "Levels/solutions.json");
  const solver::RoundPlayer player(WOBBLET_RESOURCES_BUILD);
  const auto& taps = solutions.at(level).taps;
  for (auto _ : state)
    if (!player.play(level, taps).passed) state.SkipWithError("the stored schedule no longer passes");
}
BENCHMARK(BM_PlayCommittedLevelToItsOutcome)->Arg(1)->Arg(20)->Arg(40)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The fixed part of every probe: a fresh session, the scene and the level loaded, one frame.
void BM_StartARoundOnly(benchmark::State& state) {
  const solver::RoundPlayer player(WOBBLET_RESOURCES_BUILD);
  for (auto _ : state) benchmark::DoNotOptimize(player.play(1, {}, solver::StopRule{0, 0.0}));
}
BENCHMARK(BM_StartARoundOnly)->Unit(benchmark::kMillisecond);

}  // namespace
