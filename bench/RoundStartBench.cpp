// A round start with many bits: the game scene torn down and loaded afresh with a level of N
// bits already on the ring, up to its first frame. Its cost should grow with N, not with N².
#include <benchmark/benchmark.h>

#include <algorithm>

#include "session/GameSession.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"
#include "BusyRing.h"
#include "support/TempResources.h"

namespace {

void BM_RoundStartWithBits(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  testsupport::TempResources resources;
  // A ring wide enough that the bits stand apart however many there are.
  const float radius = std::max(1.6f, 0.06f * static_cast<float>(bits));
  resources.writeJson("PW/PWPrefabs/Levels/PWBITSL900", benchlevels::busyRing(bits, radius, 1));
  game::SessionOptions options;
  options.resources = resources.root();
  game::GameSession session(options);
  const float dt = 1.f / 60.f;
  session.startRound(900);
  session.frame(dt);  // every file parsed once
  for (auto _ : state) {
    session.startRound(900);
    session.frame(dt);
  }
  auto levels = session.engine().find<game::PWLevelManager>();
  auto round = session.engine().find<game::BitHelper>();
  if (!levels || levels->CurrentL != 900 || !round) state.SkipWithError("the level did not load");
  state.SetComplexityN(bits);
}
BENCHMARK(BM_RoundStartWithBits)->Arg(32)->Arg(128)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
