#include "desktop/AutoplayRun.h"

#include "desktop/GameStart.h"

#include <cstdio>

#include "engine/store/Store.h"
#include "autoplay/AutoPlayer.h"
#include "state/StoredKeys.h"
#include "round/RoundView.h"

namespace desktop {

namespace {

// The solver places taps on a 5 ms grid: three decimals show them as played.
std::string tapList(const std::vector<double>& taps) {
  std::string text;
  char one[32];
  for (double t : taps) {
    std::snprintf(one, sizeof one, "%s%.3f", text.empty() ? "" : ", ", t);
    text += one;
  }
  return text.empty() ? "none" : text;
}

void reportOutcome(const game::RoundView& round, const autoplay::AutoPlayer& player, engine::Store& store,
                   std::ostream& out) {
  out << "  taps: " << tapList(player.tapsThisRound()) << "\n"
      << "  " << (round.outcome() == game::RoundOutcome::Passed ? "pass" : "fail") << "\n"
      << "  stored: level " << store.getInt(game::stored::Score) << ", replaying " << store.getInt(game::stored::ReplayScore) << ", fails in a row "
      << store.getInt(game::stored::FailCounter) << ", bits sent " << store.getInt(game::stored::EggCounter) << "\n";
}

}  // namespace

int playAutoplayRounds(game::GameSession& session, const Options& options, std::ostream& out) {
  engine::Engine& engine = session.engine();
  autoplay::AutoPlayer player(autoplay::loadSolutions(engine.resources().root() / "Levels/solutions.json"));
  if (!startGame(session, options)) {
    out << "the game scene cannot be loaded\n";
    return 1;
  }
  const float dt = 1.f / options.fps;
  game::RoundView round;
  bool reported = false;
  int finished = 0;
  // A round of the longest level is well under a minute of game time.
  for (long frame = 0; frame < static_cast<long>(options.fps * 120.f) * (options.rounds ? options.rounds : 60); ++frame) {
    player.beforeFrame(engine);
    session.frame(dt);  // ends the run when a scene the game asked for cannot be loaded
    // A round begins with the first frame of a freshly loaded game scene.
    const game::RoundView current = game::RoundView::current(engine);
    if (!current.inGameScene()) continue;
    if (!current.sameRound(round)) {
      if (options.rounds && finished >= options.rounds) return 0;
      round = current;
      reported = false;
      out << "level " << round.level() << "\n";
      if (!round.hasRound()) {
        out << "  no round to play\n";
        return 1;
      }
    }
    if (round.outcome() != game::RoundOutcome::Undecided && !reported) {
      reportOutcome(round, player, engine.store(), out);
      reported = true;
      ++finished;
    }
    if (round.over() && reported) {
      // The round is over and no new one was loaded: every level has been passed.
      engine.frame(dt);
      if (game::RoundView::current(engine).sameRound(round)) {
        out << "every level is passed: more levels are on the way!\n";
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace desktop
