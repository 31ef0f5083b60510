// A chapter's new rule is told once, in the chapter's first level, the first time the player
// gets there through the game: a tap or the space key puts the hint away without sending a bit,
// it is stored as seen, and scripted runs play the round exactly as they would without it.
#include "round/RuleHint.h"

#include "round/RoundFixture.h"
#include "round/RoundView.h"
#include "round/TapScript.h"
#include "state/StoredKeys.h"

namespace {

class RuleHintTest : public RoundFixture {
 protected:
  // As the game does: a round after the menu or another round.
  void playFromTheGame(int level) {
    store->setInt(game::stored::SceneNumber, 3);
    startStoredLevel(level);
    frame();
  }
  game::RuleHint& hint() { return *session->engine().find<game::RuleHint>(); }
  std::string shownTitle() {
    return hint().title->getComponent<engine::TextLabel>()->text;
  }
  void touchScreen() {
    auto& input = session->engine().input();
    input.pressTouch(0, {540.f, 700.f});
    frame();
    input.releaseTouch(0);
    frame();
  }
  float sent() { return round()->CircC; }
};

}  // namespace

TEST_F(RuleHintTest, EachChaptersFirstLevelTellsItsRuleOnceAndATapPutsItAwayWithoutABit) {
  const std::pair<int, const char*> chapters[] = {{11, "BITS ON THE RING"}, {21, "THE SPIN FLIPS"}, {31, "THE SPEED SHIFTS"}, {41, "FLIP AND SHIFT"}};
  for (const auto& [level, title] : chapters) {
    SCOPED_TRACE(level);
    playFromTheGame(level);
    ASSERT_TRUE(hint().showing());
    EXPECT_EQ(shownTitle(), title);
    EXPECT_NE(store->getInt(game::stored::RuleHintsSeen) & (1 << ((level - 1) / 10)), 0) << "stored as it shows";
    touchScreen();
    EXPECT_FALSE(hint().showing());
    EXPECT_EQ(sent(), 0.f) << "the tap that puts it away sends no bit";
    touchScreen();
    EXPECT_EQ(sent(), 1.f) << "the next tap plays";
    playFromTheGame(level);
    EXPECT_FALSE(hint().showing()) << "shown once";
  }
  EXPECT_EQ(store->getInt(game::stored::RuleHintsSeen), 0b11110);
}

TEST_F(RuleHintTest, TheSpaceKeyPutsItAwayWithoutABit) {
  playFromTheGame(21);
  ASSERT_TRUE(hint().showing());
  tap();
  EXPECT_FALSE(hint().showing());
  EXPECT_EQ(sent(), 0.f);
  tap();
  EXPECT_EQ(sent(), 1.f);
}

TEST_F(RuleHintTest, NoHintOutsideAChaptersFirstLevelNorInRoundsStartedFromOutsideTheGame) {
  for (int level : {1, 12, 30, 50}) {
    SCOPED_TRACE(level);
    playFromTheGame(level);
    EXPECT_FALSE(hint().showing());
  }
  store->setInt(game::stored::SceneNumber, 0);
  startStoredLevel(31);
  frame();
  EXPECT_FALSE(hint().showing());
  EXPECT_EQ(store->getInt(game::stored::RuleHintsSeen), 0) << "nothing shown, nothing stored";
}

// The scripted taps of the chapter's first level land on the same frames with or without the
// hint: the script puts it away as it begins, and the round never knew it was there.
TEST_F(RuleHintTest, AScriptedRunPlaysTheSameRoundWithTheHintDueAsWithout) {
  struct Run {
    std::vector<int> sentByFrame, arrivedByFrame;
    game::RoundOutcome outcome;
    float endDelay;
  };
  auto play = [&](bool fromGame) {
    store = engine::Store::inMemory();
    store->setInt(game::stored::SceneNumber, fromGame ? 3 : 0);
    startStoredLevel(21);
    EXPECT_EQ(hint().showing(), fromGame);
    game::TapScript script({0.5, 1.5});
    script.begin(session->engine());
    EXPECT_FALSE(hint().showing());
    const auto round = game::RoundView::current(session->engine());
    Run run;
    for (int i = 0; i < 400 && round.outcome() == game::RoundOutcome::Undecided; ++i) {
      script.tapIfDue(session->engine());
      frame();
      run.sentByFrame.push_back(round.sent());
      run.arrivedByFrame.push_back(round.arrived());
    }
    run.outcome = round.outcome();
    run.endDelay = round.endDelay();
    EXPECT_EQ(store->getInt(game::stored::RuleHintsSeen) != 0, fromGame) << "read, as by a player";
    return run;
  };
  const Run with = play(true), without = play(false);
  EXPECT_NE(with.outcome, game::RoundOutcome::Undecided);
  EXPECT_EQ(with.sentByFrame, without.sentByFrame);
  EXPECT_EQ(with.arrivedByFrame, without.arrivedByFrame);
  EXPECT_EQ(with.outcome, without.outcome);
  EXPECT_EQ(with.endDelay, without.endDelay);
}
