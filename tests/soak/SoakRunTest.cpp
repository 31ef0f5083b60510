/*
 * Plays short soak runs and checks the report's counts of rounds, passes and restarts and its
 * memory samples. soakFor launches a session of its own, lets a player tap through the rounds, and
 * copies out the report, the progress calls and the stored level before the session ends.
 */
#include <gtest/gtest.h>

#include "autoplay/Solutions.h"
#include "engine/store/Store.h"
#include "session/GameSession.h"
#include "state/StoredKeys.h"
#include "soak/RandomPlayer.h"
#include "soak/SoakRun.h"

namespace {

autoplay::Solutions committedSolutions() {
  return autoplay::loadSolutions(std::filesystem::path(WOBBLET_RESOURCES_BUILD) / "Levels/solutions.json");
}

struct Soaked {
  soak::SoakReport report;
  std::vector<long> seen;  // the round count at each progress call
  int storedLevel = 0;
};

Soaked soakFor(long rounds, double solvedShare) {
  game::SessionOptions options;
  options.resources = WOBBLET_RESOURCES_BUILD;
  game::GameSession session(options);
  EXPECT_TRUE(session.launch());
  soak::RandomPlayer player(committedSolutions(), 7, solvedShare);
  soak::SoakSettings settings;
  settings.rounds = rounds;
  // Half way in whole rounds: 6 of 12, or 2 of 5.
  settings.sampleAt = rounds / 2;
  Soaked soaked;
  soaked.report = soak::playRounds(session, player, settings, [&](const soak::SoakReport& r) { soaked.seen.push_back(r.rounds); });
  soaked.storedLevel = session.engine().store().getInt(game::stored::Score);
  return soaked;
}

TEST(SoakRun, CountsEveryRoundOnceAndSamplesTheResidentSet) {
  const Soaked soaked = soakFor(12, 0.5);
  EXPECT_FALSE(soaked.report.stuck);
  EXPECT_EQ(soaked.report.rounds, 12);
  ASSERT_EQ(soaked.seen.size(), 12u);
  // The callback runs once per round, after the round has been counted, so the first call already
  // sees 1.
  for (size_t i = 0; i < soaked.seen.size(); ++i) EXPECT_EQ(soaked.seen[i], static_cast<long>(i + 1));
  EXPECT_GT(soaked.report.residentAtSample, 0u);
  EXPECT_GT(soaked.report.residentAtEnd, 0u);
}

TEST(SoakRun, TheSolversTapsPassAndMoveTheStoredLevelOn) {
  const Soaked soaked = soakFor(5, 1.0);
  EXPECT_EQ(soaked.report.passes, 5);
  // A fresh store starts at level 1, and five passes lead to 6.
  EXPECT_EQ(soaked.storedLevel, 6);
}

TEST(SoakRun, AfterTheLastLevelThePlayerStartsOver) {
  const Soaked soaked = soakFor(55, 1.0);
  EXPECT_FALSE(soaked.report.stuck);
  EXPECT_EQ(soaked.report.rounds, 55);
  EXPECT_EQ(soaked.report.restarts, 1);
  // Fifty passes use up the levels, the restart goes back to level 1, and the remaining five
  // rounds lead to 6 again.
  EXPECT_EQ(soaked.storedLevel, 6);
}

}  // namespace
