#include "soak/SoakRun.h"

#include <fstream>
#include <unistd.h>

#include "engine/store/Store.h"
#include "round/RoundView.h"
#include "state/StoredKeys.h"

namespace soak {

size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

namespace {

// Longer than the longest level's round and the pass or fail that ends it.
constexpr float kLongestRoundSeconds = 180.f;
// A round that is over with no next one for this long: every level is passed.
constexpr float kNoNextRoundSeconds = 20.f;

}  // namespace

SoakReport playRounds(game::GameSession& session, RandomPlayer& player, const SoakSettings& settings,
                      const std::function<void(const SoakReport&)>& progress) {
  engine::Engine& engine = session.engine();
  const float dt = 1.f / settings.fps;
  SoakReport report;
  game::RoundView round;
  bool counted = false;
  float sinceRoundBegan = 0.f, sinceOver = 0.f;
  while (report.rounds < settings.rounds) {
    player.beforeFrame(engine);
    session.frame(dt);
    sinceRoundBegan += dt;
    const game::RoundView current = game::RoundView::current(engine);
    if (current.hasRound() && !current.sameRound(round)) {
      round = current;
      counted = false;
      sinceRoundBegan = sinceOver = 0.f;
    }
    if (round.outcome() != game::RoundOutcome::Undecided && !counted) {
      counted = true;
      ++report.rounds;
      if (round.outcome() == game::RoundOutcome::Passed) ++report.passes;
      if (report.rounds == settings.sampleAt) report.residentAtSample = residentBytes();
      progress(report);
    }
    sinceOver = round.over() ? sinceOver + dt : 0.f;
    if (sinceOver > kNoNextRoundSeconds) {
      // After the last level the game has no round left: the player resets and starts over.
      ++report.restarts;
      engine.store().setInt(game::stored::Score, 1);
      engine.store().setInt(game::stored::ReplayScore, 0);
      session.startRound(0);
      sinceOver = 0.f;
    }
    if (sinceRoundBegan > kLongestRoundSeconds) {
      report.stuck = true;
      break;
    }
  }
  report.residentAtEnd = residentBytes();
  return report;
}

}  // namespace soak
