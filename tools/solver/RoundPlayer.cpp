/*
 * Plays one round per call in a new in-memory session and reports how it ended. After a first
 * frame that brings up the round, the loop taps, steps a frame and then checks the reasons to stop
 * in a fixed order: round over, outcome reached, bits settled, idle too long.
 */
#include "solver/RoundPlayer.h"

#include <stdexcept>

#include "session/GameSession.h"
#include "engine/store/Store.h"
#include "round/RoundView.h"
#include "round/TapScript.h"

namespace solver {

RoundPlayer::RoundPlayer(std::filesystem::path resources, float fps) : resources_(std::move(resources)), fps_(fps) {}

namespace {

// A negative stop.arrivals switches this rule off. With 2 arrivals wanted, the second at 1.50 s
// and settle 0.06, play stops on the first frame at or after 1.56 s.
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
  // This is the round's first frame; it must run before the round is looked up and the script
  // begins.
  session.frame(dt);
  const game::RoundView round = game::RoundView::current(engine);
  if (!round.hasRound() || !round.inGameScene())
    throw std::runtime_error("level " + std::to_string(level) + " has no round to play");

  RoundOutcome outcome;
  outcome.queueBits = round.queued();
  game::TapScript script(taps);
  script.begin(engine);
  const double lastTap = taps.empty() ? 0.0 : taps.back();
  double lastArrival = 0.0;
  for (;;) {
    // Tapping comes before the step, so a tap that is due acts on the frame about to run.
    script.tapIfDue(engine);
    session.frame(dt);
    const double now = script.roundTime(engine.time().time);
    outcome.endTime = now;
    if (round.over()) return outcome;
    const int arrivals = round.arrived();
    // Compared before outcome.arrivals is overwritten, as that field still holds the previous
    // frame's count.
    if (arrivals > outcome.arrivals) lastArrival = now;
    outcome.arrivals = arrivals;
    if (round.outcome() != game::RoundOutcome::Undecided) {
      outcome.passed = round.outcome() == game::RoundOutcome::Passed;
      outcome.failed = !outcome.passed;
      return outcome;
    }
    // Checked after the outcome, so a round decided on this very frame is reported as passed or
    // failed rather than cut short.
    if (settled(stop, arrivals, now, lastArrival)) return outcome;
    // With the last tap at 2 s and the default limit of 3, an undecided round ends just after 5 s.
    if (script.finished() && now > lastTap + stop.idleLimit) return outcome;
  }
}

}  // namespace solver
