/*
 * Runs a round in fixed time steps and writes what happens to a stream. After one frame to get the
 * round started, each turn of the loop sends a due tap, runs a frame, reads the round's clock and
 * lets report() print whatever is new since the turn before. It returns 1 when no round could be
 * started and 0 otherwise, even when time runs out without an outcome.
 */
#include "desktop/HeadlessRound.h"

#include <cstdio>
#include <string>

#include "round/RoundView.h"
#include "round/TapScript.h"

namespace desktop {

namespace {

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", s);
  return text;
}

// What has been printed so far, so that each frame's report() tells only the news.
struct Watch {
  int sent = 0;
  int arrived = 0;
  bool outcome = false;
};

// Taps and arrivals are counted up differently: a jump in sent() gives one line with the newest
// number, while arrivals get a line each. With 2 arrivals seen and 4 in the round, it prints
// arrival 3 and arrival 4, both at the same time. The outcome is printed once, when it is first
// decided.
void report(const game::RoundView& round, double now, Watch& seen, std::ostream& out) {
  if (round.sent() > seen.sent) {
    seen.sent = round.sent();
    out << "tap " << seen.sent << " at " << seconds(now) << ": bit sent, " << round.waiting() << " left in the queue\n";
  }
  while (round.arrived() > seen.arrived) out << "arrival " << ++seen.arrived << " at " << seconds(now) << "\n";
  if (round.outcome() != game::RoundOutcome::Undecided && !seen.outcome) {
    seen.outcome = true;
    char delay[32];
    std::snprintf(delay, sizeof delay, "%.4g", static_cast<double>(round.endDelay()));
    out << (round.outcome() == game::RoundOutcome::Passed ? "pass" : "fail") << " at " << seconds(now)
        << ", round ends after " << delay << " s\n";
  }
}

}  // namespace

int playHeadlessRound(game::GameSession& session, const Options& options, std::ostream& out) {
  if (!session.startRound(options.level)) {
    out << "the game scene cannot be loaded\n";
    return 1;
  }
  engine::Engine& engine = session.engine();
  // The step comes from the options and not from a clock, so the round runs as fast as the machine
  // allows; at 50 fps each frame is 0.02 s of game time.
  const float dt = 1.f / options.fps;
  session.frame(dt);  // the round starts: the level is chosen and its queue built
  const game::RoundView round = game::RoundView::current(engine);
  if (!round.hasRound() || !round.inGameScene()) {
    // Names the level asked for when the round gives 0 as its own.
    out << "level " << (round.level() ? round.level() : options.level) << " has no round to play\n";
    return 1;
  }
  out << "level " << round.level() << ": " << round.queued() << " bits in the queue\n";
  game::TapScript taps(options.taps);
  taps.begin(engine);
  Watch seen;
  for (double now = 0.0; now < options.maxSeconds;) {
    // Sent before the frame so that this frame's update is the one to see the press.
    taps.tapIfDue(engine);
    session.frame(dt);
    now = taps.roundTime(engine.time().time);
    // At the end of the round the game loads the next one, and this round's objects go.
    if (round.over()) {
      // Leaves before report(), which would read the round's objects.
      out << "round over at " << seconds(now) << "\n";
      return 0;
    }
    report(round, now, seen, out);
  }
  out << "no outcome after " << seconds(options.maxSeconds) << "\n";
  return 0;
}

}  // namespace desktop
