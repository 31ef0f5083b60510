// A pass and a fail are staged inside the time the round already waits: a title, a flash, a
// colour change that eases in, and on a fail a crack under the broken bit. The round's end
// delay is the round controller's.
#include "round/OutcomeStage.h"

#include "engine/ui/Layout.h"

#include "round/RoundFixture.h"
#include "round/RoundView.h"
#include "round/TapScript.h"

namespace {

class OutcomeStageTest : public RoundFixture {
 protected:
  game::OutcomeStage& stage() { return *session->engine().find<game::OutcomeStage>(); }
  glm::vec4 ringColour() {
    return session->engine().findWithTag("CircCentreRef")->getComponent<engine::MeshRenderer>()->material->color;
  }
  // Level 1 as shipped: three bits a second apart pass it, two close together fail it.
  void endRound(bool passes) {
    startStoredLevel(1);
    game::TapScript script(passes ? std::vector<double>{0.5, 1.5, 2.5} : std::vector<double>{0.5, 0.52});
    script.begin(session->engine());
    const auto view = game::RoundView::current(session->engine());
    for (int i = 0; i < 600 && view.outcome() == game::RoundOutcome::Undecided; ++i) {
      script.tapIfDue(session->engine());
      frame();
    }
    ASSERT_NE(view.outcome(), game::RoundOutcome::Undecided);
    ASSERT_EQ(view.outcome() == game::RoundOutcome::Passed, passes);
    frame();
  }
};

}  // namespace

TEST_F(OutcomeStageTest, EachOutcomeShowsItsOwnTitleAndTheRingEasesTowardsItsColour) {
  for (bool passes : {true, false}) {
    SCOPED_TRACE(passes ? "pass" : "fail");
    endRound(passes);
    if (HasFatalFailure()) return;
    EXPECT_EQ(stage().passBanner->activeSelf(), passes);
    EXPECT_EQ(stage().failBanner->activeSelf(), !passes);
    const glm::vec4 target = (passes ? round()->PassColor : round()->FailColor)->color;
    float distance = glm::length(glm::vec3(ringColour() - target));
    // Smooth: closer every frame until the change is done, never a jump to the end.
    for (int i = 0; i < 30; ++i) {
      const float before = distance;
      frame();
      distance = glm::length(glm::vec3(ringColour() - target));
      EXPECT_LE(distance, before + 1e-6f);
      if (i == 2) {
        EXPECT_GT(before - distance, 0.f);
      }
    }
    EXPECT_GT(stage().eased(), 0.5f);
    frames(30);
    EXPECT_FLOAT_EQ(stage().eased(), 1.f);
    EXPECT_FALSE(stage().flash->activeSelf()) << "the flash has gone";
    EXPECT_EQ(static_cast<bool>(stage().crack()), !passes);
  }
}

TEST_F(OutcomeStageTest, AFailCracksTheFloorUnderTheBrokenBitAndKeepsItsDelay) {
  endRound(false);
  auto crack = session->engine().findWithTag("Bar");
  engine::SceneObject* cracked = stage().crack().lock();
  ASSERT_NE(cracked, nullptr);
  const glm::vec3 entry = round()->enterCircPos;
  EXPECT_NEAR(cracked->position().x, entry.x, 0.3f) << "where the second bit broke against the first";
  EXPECT_NEAR(cracked->position().z, entry.z, 0.3f);
  EXPECT_NEAR(cracked->position().y, crack->position().y + 0.15f, 0.01f) << "on the floor's top";
  EXPECT_EQ(game::RoundView::current(session->engine()).endDelay(), game::BitHelper::failDelay(round()->StartC, round()->CircC));
}

TEST_F(OutcomeStageTest, TheWaitingQueueStaysInViewUnderTheFailsTitle) {
  startStoredLevel(50);  // the longest queue: most of it still waits when two bits meet
  game::TapScript script({0.5, 0.8, 1.1, 1.12});
  script.begin(session->engine());
  const auto view = game::RoundView::current(session->engine());
  auto shownInQueue = [&] {
    int shown = 0;
    for (const auto& ref : round()->bitQueueArray)
      if (auto* bit = ref.lock(); bit && bit->getComponent<engine::MeshRenderer>()->enabled()) ++shown;
    return shown;
  };
  int beforeTheEnd = 0;
  for (int i = 0; i < 300 && view.outcome() == game::RoundOutcome::Undecided; ++i) {
    script.tapIfDue(session->engine());
    beforeTheEnd = shownInQueue();
    frame();
  }
  ASSERT_EQ(view.outcome(), game::RoundOutcome::Failed);
  frames(20);
  ASSERT_TRUE(stage().failBanner->activeSelf());
  EXPECT_GE(shownInQueue(), beforeTheEnd - 1) << "the title covers the queue; it does not hide it";
  EXPECT_GT(shownInQueue(), 0);
}

TEST_F(OutcomeStageTest, OnceEveryEffectHasPlayedTheStageRestsAndTouchesNothingMore) {
  for (bool passes : {true, false}) {
    SCOPED_TRACE(passes ? "pass" : "fail");
    endRound(passes);
    if (HasFatalFailure()) return;
    engine::SceneObject& banner = *(passes ? stage().passBanner : stage().failBanner);
    auto* rect = banner.getComponent<engine::LayoutRect>();
    ASSERT_NE(rect, nullptr);
    float lastX = rect->anchoredPosition.x;
    // Long before the round moves on, with no jump when it comes to rest.
    const bool rested = runUntil(
        [&] {
          EXPECT_NEAR(rect->anchoredPosition.x, lastX, passes ? 0.f : stage().shakeWidth);
          const bool still = stage().still();
          if (still) {
            EXPECT_NEAR(rect->anchoredPosition.x, lastX, 0.05f) << "coming to rest is not seen";
          }
          lastX = rect->anchoredPosition.x;
          return still;
        },
        2.f);
    ASSERT_TRUE(rested);
    EXPECT_EQ(session->engine().sceneName(), "PWCore");
    EXPECT_LT(stage().sinceOutcome(), 2.f);
    EXPECT_FLOAT_EQ(stage().eased(), 1.f);
    EXPECT_FALSE(stage().flash->activeSelf());
    EXPECT_EQ(banner.local.scale, glm::vec3(1.f)) << "the pop has settled at full size";
    const glm::vec4 ring = ringColour();

    // From here on the stage writes nothing: what another part sets stays set.
    banner.local.scale = glm::vec3(0.5f);
    rect->anchoredPosition.x += 7.f;
    const float movedX = rect->anchoredPosition.x;
    frames(10);
    EXPECT_EQ(banner.local.scale, glm::vec3(0.5f));
    EXPECT_EQ(rect->anchoredPosition.x, movedX);
    EXPECT_EQ(ringColour(), ring);
    EXPECT_FALSE(stage().flash->activeSelf());
  }
}
