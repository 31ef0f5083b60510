// Starting a round: the level is copied and its queue of N bits built. The queue's parent is
// found once, so the cost grows with N, not N² (before: 10 000 bits took 9 s).
#include <benchmark/benchmark.h>

#include "session/GameSession.h"
#include "round/BitHelper.h"
#include "BusyRing.h"
#include "support/TempResources.h"

namespace {

void BM_RoundStartWithAQueueOf(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  testsupport::TempResources resources;
  resources.writeJson("PW/PWPrefabs/Levels/PWBITSL900", benchlevels::busyRing(0, 1.6f, bits));
  game::SessionOptions options;
  options.resources = resources.root();
  game::GameSession session(options);
  session.startRound(900);
  session.frame(1.f / 60.f);
  for (auto _ : state) {
    session.startRound(900);
    session.frame(1.f / 60.f);  // the round starts and builds its queue
  }
  auto round = session.engine().find<game::BitHelper>();
  if (!round || static_cast<int>(round->bitQueueArray.size()) != bits) state.SkipWithError("the queue was not built");
  state.SetComplexityN(bits);
}
BENCHMARK(BM_RoundStartWithAQueueOf)
    ->RangeMultiplier(2)
    ->Range(32, 256)
    ->Arg(game::BitHelper::kMaxBitsInQueue)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
