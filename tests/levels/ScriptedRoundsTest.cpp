// The solver's round player, the auto-player and the headless front end all play a schedule
// through the one tap script and read the round through its view: the same taps give the
// same round, decided on the same frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Solutions.h"
#include "engine/store/Store.h"
#include "round/RoundView.h"
#include "session/GameSession.h"
#include "solver/RoundPlayer.h"
#include "support/GameBinary.h"
#include "support/SourceTree.h"
#include "support/TempResources.h"

namespace {

struct ScriptedPlay {
  bool passed = false;
  int arrivals = 0;
  double decidedAt = -1.0;  // seconds after the round's first frame
};

// The auto-player's round of the level, from a fresh session.
ScriptedPlay playWithAutoPlayer(const autoplay::Solutions& solutions, int level) {
  game::SessionOptions options;
  options.resources = WOBBLET_RESOURCES_BUILD;
  options.store = engine::Store::inMemory();
  game::GameSession session(options);
  EXPECT_TRUE(session.startRound(level));
  autoplay::AutoPlayer player(solutions);
  std::optional<double> origin;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    player.beforeFrame(session.engine());
    session.frame(1.f / 60.f);
    const auto round = game::RoundView::current(session.engine());
    if (!origin && round.hasRound()) origin = session.engine().time().time;
    if (round.outcome() != game::RoundOutcome::Undecided)
      return {round.outcome() == game::RoundOutcome::Passed, round.arrived(), session.engine().time().time - *origin};
  }
  ADD_FAILURE() << "level " << level << " has no outcome";
  return {};
}

std::string headlessRoundOutput(int level, const std::vector<double>& taps) {
  testsupport::TempDir data;
  std::string list;
  for (double t : taps) list += (list.empty() ? "" : ",") + std::to_string(t);
  return testsupport::runGame("--headless --data-dir " + data.path().string() + " --level " + std::to_string(level) +
                              " --taps " + list)
      .out;
}

std::string headlessSeconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", s);
  return text;
}

}  // namespace

TEST(ScriptedRounds, TheSolverTheAutoPlayerAndTheHeadlessRunPlayAScheduleToTheSameRound) {
  const auto solutions = autoplay::loadSolutions(support::kSourceTree / "tools/levels/solutions.json");
  const solver::RoundPlayer solverPlayer(WOBBLET_RESOURCES_BUILD);
  for (int level : {1, 12, 33, 50}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto& taps = solutions.at(level).taps;
    const solver::RoundOutcome solved = solverPlayer.play(level, taps);
    ASSERT_TRUE(solved.passed);
    const ScriptedPlay played = playWithAutoPlayer(solutions, level);
    EXPECT_TRUE(played.passed);
    EXPECT_EQ(played.arrivals, solved.arrivals);
    EXPECT_DOUBLE_EQ(played.decidedAt, solved.endTime);
    const std::string out = headlessRoundOutput(level, taps);
    EXPECT_NE(out.find("arrival " + std::to_string(solved.arrivals) + " at"), std::string::npos) << out;
    EXPECT_NE(out.find("pass at " + headlessSeconds(solved.endTime)), std::string::npos) << out;
  }
}

TEST(ScriptedRounds, TapsDueInTheSameFrameReachTheRoundOnSuccessiveFrames) {
  // Three taps within one frame at 60 frames a second: none is lost, each sends a bit.
  const std::string out = headlessRoundOutput(5, {0.5, 0.505, 0.51});
  for (const char* line : {"tap 1 at 0.517 s", "tap 2 at 0.533 s", "tap 3 at 0.550 s"})
    EXPECT_NE(out.find(line), std::string::npos) << "missing \"" << line << "\" in\n" << out;
}
