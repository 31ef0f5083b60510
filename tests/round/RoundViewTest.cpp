// The round's read-only view, over real rounds, played by the tap script.
#include "round/RoundView.h"

#include "round/RoundFixture.h"
#include "round/TapScript.h"

using game::RoundOutcome;
using game::RoundView;
using game::TapScript;

namespace {

class RoundViewTest : public RoundFixture {
 protected:
  RoundView view() { return RoundView::current(session->engine()); }
  // Plays the script from now on, as every scripted player does: tap when due, then the frame.
  // Stops once the round has an outcome (or after maxSeconds); the sent count after each frame.
  std::vector<int> play(TapScript& script, const RoundView& round, float maxSeconds = 5.f) {
    std::vector<int> sent;
    script.begin(session->engine().time().time);
    for (float t = 0; t < maxSeconds && round.outcome() == RoundOutcome::Undecided; t += dt) {
      script.tapIfDue(session->engine());
      frame();
      sent.push_back(round.sent());
    }
    return sent;
  }
};

}  // namespace

TEST_F(RoundViewTest, FollowsARoundFromItsStartThroughAPassToItsEnd) {
  TestLevel level;
  level.bits = 2;
  startLevel(level);
  const RoundView round = view();
  EXPECT_TRUE(round.hasRound());
  EXPECT_TRUE(round.inGameScene());
  EXPECT_EQ(round.level(), kLevel);
  EXPECT_EQ(round.queued(), 2);
  EXPECT_EQ(round.sent(), 0);
  EXPECT_EQ(round.waiting(), 2);
  EXPECT_EQ(round.arrived(), 0);
  EXPECT_EQ(round.outcome(), RoundOutcome::Undecided);
  EXPECT_LT(round.endDelay(), 0.f);
  EXPECT_FALSE(round.over());

  TapScript script({0.1, 0.6});
  const std::vector<int> sent = play(script, round);
  // Frame k runs from (k-1)/60 s: the tap at 0.1 s goes out with frame 7, the one at 0.6 s with 37.
  ASSERT_GT(sent.size(), 37u);
  EXPECT_EQ(sent[5], 0);
  EXPECT_EQ(sent[6], 1);
  EXPECT_EQ(sent[35], 1);
  EXPECT_EQ(sent[36], 2);
  EXPECT_EQ(round.outcome(), RoundOutcome::Passed);
  EXPECT_EQ(round.arrived(), 2);
  EXPECT_EQ(round.waiting(), 0);
  EXPECT_FLOAT_EQ(round.endDelay(), game::BitHelper::passDelay(kLevel));
  EXPECT_FALSE(round.over()) << "the pass is shown for its delay first";
  EXPECT_TRUE(runUntil([&] { return round.over(); }, round.endDelay() + 0.5f));
  // The game moves on to its next round, which a fresh view sees and the old one does not.
  ASSERT_TRUE(runUntil([&] { return view().hasRound() && !view().sameRound(round); }, 2.f));
  EXPECT_NE(view().level(), kLevel);
  EXPECT_EQ(view().sent(), 0);
}

TEST_F(RoundViewTest, TellsAFailWithTheDelayTheRoundHandedOver) {
  TestLevel level;
  level.bits = 3;
  startLevel(level);
  const RoundView round = view();
  TapScript script({0.5, 0.52});  // twenty milliseconds apart: the bits touch
  play(script, round);
  EXPECT_EQ(round.outcome(), RoundOutcome::Failed);
  EXPECT_EQ(round.sent(), 2);
  EXPECT_EQ(round.waiting(), 1);
  EXPECT_FLOAT_EQ(round.endDelay(), game::BitHelper::failDelay(3.f, 2.f));
  EXPECT_TRUE(gm()->GameOver);
}

TEST_F(RoundViewTest, GoingHomeEndsTheGameWithoutAnOutcomeAndTheViewOutlivesItsScene) {
  TestLevel level;
  startLevel(level);
  const RoundView round = view();
  gm()->GoToHome();
  EXPECT_TRUE(gm()->GameOver);
  EXPECT_EQ(round.outcome(), RoundOutcome::Undecided);
  EXPECT_LT(round.endDelay(), 0.f);
  ASSERT_TRUE(runUntil([&] { return round.over(); }, 2.f));
  // The menu has replaced the game scene: the old view reads as an empty one.
  EXPECT_FALSE(round.hasRound());
  EXPECT_FALSE(round.inGameScene());
  EXPECT_EQ(round.level(), 0);
  EXPECT_EQ(round.queued(), 0);
  EXPECT_EQ(round.arrived(), 0);
  EXPECT_FALSE(view().sameRound(round));
  EXPECT_FALSE(view().hasRound());
}

TEST_F(RoundViewTest, AViewOfNoRoundIsOverAndEmpty) {
  const RoundView none;
  EXPECT_FALSE(none.hasRound());
  EXPECT_FALSE(none.inGameScene());
  EXPECT_TRUE(none.over());
  EXPECT_EQ(none.outcome(), RoundOutcome::Undecided);
  EXPECT_EQ(none.level() + none.queued() + none.sent() + none.arrived(), 0);
  EXPECT_TRUE(none.sameRound(RoundView{}));
  TestLevel level;
  startLevel(level);
  EXPECT_FALSE(view().sameRound(none));
  EXPECT_TRUE(view().sameRound(view()));
}
