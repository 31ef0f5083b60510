// The auto-player plays whatever round the game is in with that level's schedule.
#include <gtest/gtest.h>

#include "support/SourceTree.h"
#include "session/GameSession.h"
#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "autoplay/AutoPlayer.h"

namespace {


class AutoPlayerTest : public ::testing::Test {
 protected:
  AutoPlayerTest() {
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.store = engine::Store::inMemory();
    session = std::make_unique<game::GameSession>(options);
  }
  // Plays the level with the auto-player until the round's outcome; true for a pass.
  bool playRound(autoplay::AutoPlayer& player, int level) {
    EXPECT_TRUE(session->startRound(level));
    for (int frame = 0; frame < 60 * 20; ++frame) {
      player.beforeFrame(session->engine());
      session->frame(1.f / 60.f);
      auto gm = session->engine().find<game::PWGameManager>();
      if (gm && gm->GameOver) return gm->LevelPassed;
    }
    ADD_FAILURE() << "level " << level << " has no outcome";
    return false;
  }
  std::unique_ptr<game::GameSession> session;
};

TEST_F(AutoPlayerTest, PassesRoundAfterRoundWithEachLevelsSchedule) {
  const auto solutions = autoplay::loadSolutions(support::kSourceTree / "tools/levels/solutions.json");
  autoplay::AutoPlayer player(solutions);
  for (int level : {12, 27, 45}) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_TRUE(playRound(player, level));
    // The solver's times exactly: nothing is rounded on the way to the taps.
    EXPECT_EQ(player.tapsThisRound(), solutions.at(level).taps);
  }
}

TEST_F(AutoPlayerTest, TapsASecondApartOnALevelWithoutASolution) {
  autoplay::AutoPlayer player{autoplay::Solutions{}};
  EXPECT_TRUE(playRound(player, 1));
  EXPECT_EQ(player.tapsThisRound(), (std::vector<double>{0.5, 1.5, 2.5}));
}

TEST_F(AutoPlayerTest, WaitsForARound) {
  autoplay::AutoPlayer player{autoplay::Solutions{}};
  player.beforeFrame(session->engine());  // no round has started: nothing to tap
  EXPECT_TRUE(player.tapsThisRound().empty());
}

}  // namespace
