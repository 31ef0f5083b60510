// A new round: the game scene loaded afresh with the last level, up to its first frame.
#include <benchmark/benchmark.h>

#include "session/GameSession.h"
#include "engine/store/Store.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"

namespace {

void BM_ReloadGameSceneWithLevel50(benchmark::State& state) {
  game::SessionOptions options;
  options.store = engine::Store::inMemory();
  game::GameSession session(options);
  const float dt = 1.f / 60.f;
  session.engine().store().setInt("score", 50);
  session.startRound();
  session.frame(dt);  // the launch rules and the first load, with every file parsed once
  for (auto _ : state) {
    session.engine().loadSceneNow("PWCore");
    session.frame(dt);
  }
  auto levels = session.engine().find<game::PWLevelManager>();
  auto round = session.engine().find<game::BitHelper>();
  if (!levels || levels->CurrentL != 50 || !round) state.SkipWithError("level 50 did not load");
  else state.counters["bits"] = round->StartC;
}
BENCHMARK(BM_ReloadGameSceneWithLevel50)->Unit(benchmark::kMicrosecond);

}  // namespace
