// Whether a round is left: one rule for the menu's Play and the game scene's next round.
#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "support/LaunchFixture.h"
#include "views/PWAlertView.h"

namespace {

// One state of the three stored numbers that the rule reads, with the answer expected for it.
struct RoundLeftCase {
  int32_t score;
  int32_t replay;
  int32_t finalLevel;
  bool roundLeft;
};

}  // namespace

TEST(NextRoundRule, ARoundIsLeftUpToTheLastLevelOrForAReplayOfALevelThatExists) {
  // A round is left while the score is at most the last level: 50 of 50 passes and 51 does not.
  // Past that, only a replay from 1 to the last level counts, so with score 51 a replay of 7 or 50
  // is playable, but 0, 51 and -1 are not.
  const RoundLeftCase cases[] = {
      {1, 0, 50, true},   {50, 0, 50, true},  {51, 0, 50, false}, {80, 0, 50, false}, {1, 0, 0, false},
      {51, 7, 50, true},  {51, 50, 50, true}, {51, 51, 50, false}, {51, -1, 50, false},
  };
  for (const RoundLeftCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.score << ", replay " << c.replay << ", last " << c.finalLevel);
    auto store = engine::Store::inMemory();
    store->setInt("score", c.score);
    store->setInt("replayScore", c.replay);
    store->setInt("finalLevel", c.finalLevel);
    EXPECT_EQ(game::PWLevelManager::hasRoundToPlay(*store), c.roundLeft);
  }
}

namespace {

enum class NextRoundFrom { MenuPlay, GameScene };

struct NextRoundCase {
  const char* name;
  NextRoundFrom from;
  int32_t score;  // the last level is 50
  bool alert;     // the alert instead of a new round
};

class NextRound : public testsupport::LaunchFixture, public testing::WithParamInterface<NextRoundCase> {
 protected:
  // False means either that no alert is open or that it says something else.
  bool alertSays(const std::string& message) {
    auto alert = tagged(game::PWAlertView::kAlertTag);
    auto* label = alert ? named("Message", alert.get()) : nullptr;
    return label && label->getComponent<engine::TextLabel>()->text == message;
  }
};

// The names become part of the test names, so they must be unique and hold no spaces.
std::string nextRoundName(const testing::TestParamInfo<NextRoundCase>& info) { return info.param.name; }

}  // namespace

TEST_P(NextRound, StartsARoundUpToTheLastLevelAndSaysMoreAreOnTheWayPastIt) {
  const NextRoundCase& c = GetParam();
  engine::SceneObject* before = nullptr;
  if (c.from == NextRoundFrom::MenuPlay) {
    launchAndComeBackToTheMenu();
    // The score is stored only now, just before the press, so Play has to judge the current value
    // and not one read at launch.
    store->setInt("score", c.score);
    named("PWMainMenuPlay")->getComponent<engine::Button>()->press();
  } else {
    launch();
    ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::PWGameManager>(); }, 1.f));
    frames(2);
    // Remembers which game scene asked for the next round; only the address is compared later.
    before = &component<game::PWGameManager>()->object();
    store->setInt("score", c.score);
    component<game::PWGameManager>()->GoToGame();
  }
  frames(30);
  EXPECT_EQ(alertSays(game::PWLevelManager::kEveryLevelPassedMessage), c.alert);
  // An alert raised from the menu leaves the player in the menu. From the game scene, the name is
  // "PWCore" with or without an alert, so the object's address has to tell a new round from the
  // old one.
  EXPECT_EQ(scene(), c.alert && c.from == NextRoundFrom::MenuPlay ? "PWMenu" : "PWCore");
  if (c.from == NextRoundFrom::GameScene) {
    auto* gm = component<game::PWGameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(&gm->object() == before, c.alert) << "a new round is a new game scene";
  }
}

// Both callers are tried on each side of the limit, at 50 and at 51, so a caller with a rule of
// its own would show up.
INSTANTIATE_TEST_SUITE_P(BothCallers, NextRound,
                         testing::Values(NextRoundCase{"MenuAtTheLastLevel", NextRoundFrom::MenuPlay, 50, false},
                                         NextRoundCase{"MenuPastTheLastLevel", NextRoundFrom::MenuPlay, 51, true},
                                         NextRoundCase{"GameAtTheLastLevel", NextRoundFrom::GameScene, 50, false},
                                         NextRoundCase{"GamePastTheLastLevel", NextRoundFrom::GameScene, 51, true}),
                         nextRoundName);
