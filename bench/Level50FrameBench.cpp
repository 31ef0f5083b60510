// One frame of the last level with every one of its bits on the ring.
#include <benchmark/benchmark.h>

#include "session/GameSession.h"
#include "state/ResourceRoot.h"
#include "engine/store/Store.h"
#include "round/BitHelper.h"
#include "autoplay/AutoPlayer.h"

namespace {

// Plays level 50 with its solution until every bit has arrived; false if it never does.
bool playUntilEveryBitIsOnTheRing(std::unique_ptr<game::GameSession>& session, const autoplay::Solutions& solutions,
                                  float dt) {
  game::SessionOptions options;
  options.store = engine::Store::inMemory();
  session = std::make_unique<game::GameSession>(options);
  session->startRound(50);
  autoplay::AutoPlayer player(solutions);
  for (int frame = 0; frame < 60 * 60; ++frame) {
    player.beforeFrame(session->engine());
    session->frame(dt);
    auto round = session->engine().find<game::BitHelper>();
    if (round && round->StartC > 0 && round->bitCircArray.size() == static_cast<size_t>(round->StartC)) return true;
  }
  return false;
}

void BM_FrameOfLevel50WithEveryBitOnTheRing(benchmark::State& state) {
  const auto solutions = autoplay::loadSolutions(game::findResourceRoot() / "Levels/solutions.json");
  const float dt = 1.f / 60.f;
  std::unique_ptr<game::GameSession> session;
  // The round passes 0.15 s after the last arrival and the bits go on orbiting; the next
  // round loads 3 s later, so a setup serves well over a hundred frames.
  constexpr int kFramesPerSetup = 150;
  int left = 0;
  size_t onRing = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      if (!playUntilEveryBitIsOnTheRing(session, solutions, dt)) {
        state.SkipWithError("level 50 never had every bit on the ring");
        break;
      }
      onRing = session->engine().find<game::BitHelper>()->bitCircArray.size();
      left = kFramesPerSetup;
      state.ResumeTiming();
    }
    session->frame(dt);
    --left;
  }
  state.counters["bits_on_ring"] = static_cast<double>(onRing);
}
BENCHMARK(BM_FrameOfLevel50WithEveryBitOnTheRing)->Unit(benchmark::kMicrosecond);

}  // namespace
