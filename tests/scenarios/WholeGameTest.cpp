// A whole game in one process: rounds follow each other through the game's own flow.
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"
#include "round/RoundFixture.h"
#include "support/TempResources.h"

namespace {

class WholeGame : public RoundFixture {
 protected:
  int level() {
    auto levels = session->engine().find<game::PWLevelManager>();
    return levels ? levels->CurrentL : -1;
  }
  // Taps a second apart from half a second in, until the round is over.
  void tapASecondApart() {
    const double start = session->engine().time().time;
    double next = 0.5;
    auto* manager = gm();
    while (!manager->GameOver) {
      if (session->engine().time().time - start >= next) {
        session->engine().input().tapKey(engine::Key::Space);
        next += 1.0;
      }
      frame();
      ASSERT_LT(session->engine().time().time - start, 120.0);
    }
  }
  // Frames until the game scene has been loaded afresh.
  bool nextRound(float maxSeconds = 6.f) {
    auto* current = gm();
    return runUntil([&] { return gm() && gm() != current && round(); }, maxSeconds);
  }
};

}  // namespace

TEST_F(WholeGame, FromAFreshStoreThroughPassesAndFailsToTheLastLevel) {
  TestLevel blocked;  // a ring bit waits on the entry point: the first bit sent fails
  blocked.bits = 2;
  blocked.speed = 0.f;
  blocked.ringBits = {{0.f, 0.f, false}};
  resources.writeJson("PW/PWPrefabs/Levels/PWBITSL2", blocked.toJson());
  TestLevel lastLevel;  // one bit: the first tap passes it
  lastLevel.bits = 1;
  resources.writeJson("PW/PWPrefabs/Levels/PWBITSL50", lastLevel.toJson());

  startStoredLevel(0);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(store->getInt("score"), 1);
  tapASecondApart();
  EXPECT_TRUE(gm()->LevelPassed);
  EXPECT_EQ(store->getInt("score"), 2);
  ASSERT_TRUE(nextRound());
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(store->getText("lastscore"), "2");

  tap();
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 2.f));
  EXPECT_FALSE(gm()->LevelPassed);
  EXPECT_EQ(store->getInt("failCounter"), 1);
  ASSERT_TRUE(nextRound());
  EXPECT_EQ(level(), 2) << "a failed level is played again";

  store->setInt("score", 50);
  gm()->GoToGame();
  ASSERT_TRUE(nextRound());
  EXPECT_EQ(level(), 50);
  tap();
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 3.f));
  EXPECT_EQ(store->getInt("score"), 51);
  auto* last = gm();
  ASSERT_TRUE(runUntil([&] { return last->EndScreen; }, 4.f));
  frames(10);
  EXPECT_EQ(gm(), last) << "no new round after the last level";
  EXPECT_TRUE(session->engine().findWithTag("PWAlertViewCanvas"));
  EXPECT_EQ(store->getInt("failCounter"), 0);
}
