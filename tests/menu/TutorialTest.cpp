/*
 * Covers the first-round tutorial in three parts: the overlay that holds back taps, the gate that
 * decides whether it is shown, and the swinging element. The first test boots the game into a real
 * round, the second calls the gate on bare in-memory stores, and the third animates a single
 * object in a session of its own. Time advances by frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "menu/PWTutorial.h"
#include "menu/PWTutorialGate.h"
#include "round/BitHelper.h"
#include "support/LaunchFixture.h"

namespace {

using testsupport::Journal;
using testsupport::kClick;
using testsupport::kLight;

class Tutorial : public testsupport::LaunchFixture {
 protected:
  // The boot's first round of a brand-new player, reached from the menu as on a device.
  void firstRound() {
    launch();
    // Waits for the component as well as the scene, because sent() uses the BitHelper without a
    // null check.
    ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::BitHelper>(); }, 1.f));
    frames(2);
  }
  float sent() { return component<game::BitHelper>()->CircC; }
  void tap() {
    session->engine().input().tapKey(engine::Key::Space);
    frames(2);
  }
};

TEST_F(Tutorial, ANewPlayersFirstRoundOpensWithTheOverlayWhichHoldsTapsUntilClosed) {
  firstRound();
  auto overlay = tagged("TutView");
  ASSERT_TRUE(overlay) << "the overlay shows on the first round";
  tap();
  EXPECT_FLOAT_EQ(sent(), 0.f) << "a tap while the overlay shows sends nothing";
  journal->clear();
  named("CloseButton", overlay.get())->getComponent<engine::Button>()->press();
  EXPECT_EQ(*journal, (Journal{kClick, kLight}));
  // Looked up with no frame in between: the overlay must be gone as soon as its button has been
  // pressed.
  EXPECT_FALSE(tagged("TutView"));
  tap();
  EXPECT_FLOAT_EQ(sent(), 1.f) << "the next tap starts the round";
}

TEST_F(Tutorial, TheOverlayOnlyGreetsABrandNewPlayer) {
  struct Case {
    const char* what;
    int scene, score, eggs, replay;
    bool shown;
  };
  // Each row after the first changes a single value of the first one, so a wrong answer points at
  // the condition that failed.
  const std::vector<Case> cases = {
      {"first round from the menu", 2, 1, 0, 0, true},
      {"an egg already sent", 2, 1, 4, 0, false},
      {"level 2", 2, 2, 0, 0, false},
      {"a replay", 2, 1, 0, 1, false},
      {"not from the menu", 1, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto s = engine::Store::inMemory();
    s->setInt("sceneNumber", c.scene);
    s->setInt("score", c.score);
    s->setInt("egg_counter", c.eggs);
    s->setInt("replayScore", c.replay);
    EXPECT_EQ(game::PWTutorialGate::isFirstRound(*s), c.shown) << c.what;
  }
}

TEST_F(Tutorial, TheTutorialElementSwingsUpToTwoThenDownToMinusTwoASecondEachWay) {
  session = std::make_unique<game::GameSession>(options());
  auto& hand = session->engine().createObject("Hand");
  hand.local.position = {0.5f, 0.f, 3.f};
  auto& swing = hand.addComponent<game::PWTutorial>();
  // Automatic start is switched off so that AnimateLoop() begins the swing at a known frame.
  swing.startOnEnable = false;
  swing.AnimateLoop();
  EXPECT_FALSE(swing.animateUpCheck());
  frames(30);
  EXPECT_GT(hand.position().y, 0.5f);
  EXPECT_LT(hand.position().y, 1.5f);
  // 61 frames in all, just over the second that the way up takes, so the direction has already
  // flipped.
  frames(31);
  EXPECT_NEAR(hand.position().y, 2.f, 0.05f) << "up after one second";
  EXPECT_TRUE(swing.animateUpCheck()) << "and down next";
  frames(60);
  // The way down covers 4 units in a second, about 0.07 a frame, so the tolerance is wider than
  // for the way up.
  EXPECT_NEAR(hand.position().y, -2.f, 0.1f);
  EXPECT_FLOAT_EQ(hand.position().x, 0.5f);
  EXPECT_FLOAT_EQ(hand.position().z, 3.f);
}

}  // namespace
