// One frame of a round (start of frame, physics, every component's update, routines) with
// 30 bits orbiting the ring.
#include <benchmark/benchmark.h>

#include <cmath>

#include "session/GameSession.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "BusyRing.h"
#include "support/TempResources.h"

namespace {


void BM_RoundFrameWith30OrbitingBits(benchmark::State& state) {
  testsupport::TempResources resources;
  resources.writeJson("PW/PWPrefabs/Levels/PWBITSL900", benchlevels::busyRing(30, 1.6f, 1));
  game::SessionOptions options;
  options.resources = resources.root();
  game::GameSession session(options);
  session.startRound(900);
  // The argument is frames a second: 60 gives steps of about 16.7 ms, 300 about 3.3 ms.
  const float dt = 1.f / static_cast<float>(state.range(0));
  // The round's first ten frames run untimed, so its start-up work stays out of the measurement.
  for (int i = 0; i < 10; ++i) session.frame(dt);
  auto round = session.engine().find<game::BitHelper>();
  for (auto _ : state) session.frame(dt);
  // Checked after the loop: a round that ended partway would mix other frames into the mean, so
  // the run is reported as an error.
  if (!round || round->PWGameManagerObj->GameOver) state.SkipWithError("the round ended while it was measured");
}
BENCHMARK(BM_RoundFrameWith30OrbitingBits)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
