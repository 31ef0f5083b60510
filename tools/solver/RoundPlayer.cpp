#include "solver/RoundPlayer.h"

#include <stdexcept>

#include "session/GameSession.h"
#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"

namespace solver {

RoundPlayer::RoundPlayer(std::filesystem::path resources, float fps) : resources_(std::move(resources)), fps_(fps) {}

namespace {

void pressSpace(engine::Engine& engine) {
  engine.input().tapKey(engine::Key::Space);
}

bool settled(const StopRule& stop, int arrivals, double now, double lastArrival) {
  return stop.arrivals >= 0 && arrivals >= stop.arrivals && now - lastArrival >= stop.settle;
}

}  // namespace

RoundOutcome RoundPlayer::play(int level, const std::vector<double>& taps, const StopRule& stop) const {
  // A fresh session each time: nothing of an earlier round (stored progress, counters) can
  // leak into this one.
  game::SessionOptions options;
  options.resources = resources_;
  options.store = engine::Store::inMemory();
  game::GameSession session(options);
  if (!session.startRound(level)) throw std::runtime_error("the game scene cannot be loaded");
  engine::Engine& engine = session.engine();
  const float dt = 1.f / fps_;
  session.frame(dt);
  auto round = engine.find<game::BitHelper>();
  auto gm = engine.find<game::PWGameManager>();
  if (!round || !gm) throw std::runtime_error("level " + std::to_string(level) + " has no round to play");

  RoundOutcome outcome;
  outcome.queueBits = static_cast<int>(round->StartC);
  const double start = engine.time().time;
  const double lastTap = taps.empty() ? 0.0 : taps.back();
  double lastArrival = 0.0;
  size_t nextTap = 0;
  for (double now = 0.0;;) {
    if (nextTap < taps.size() && now + 1e-9 >= taps[nextTap]) {
      pressSpace(engine);
      ++nextTap;
    }
    session.frame(dt);
    now = engine.time().time - start;
    outcome.endTime = now;
    if (!round || !gm) return outcome;
    const int arrivals = static_cast<int>(round->bitCircArray.size());
    if (arrivals > outcome.arrivals) lastArrival = now;
    outcome.arrivals = arrivals;
    if (gm->GameOver) {
      outcome.passed = gm->LevelPassed;
      outcome.failed = !gm->LevelPassed;
      return outcome;
    }
    if (settled(stop, arrivals, now, lastArrival)) return outcome;
    if (nextTap == taps.size() && now > lastTap + stop.idleLimit) return outcome;
  }
}

}  // namespace solver
