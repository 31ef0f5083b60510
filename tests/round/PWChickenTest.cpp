/*
 * Checks the poses and movement of the character that reacts to the round: it plays at first,
 * turns and walks off when told to check, and sits down on a pass. Poses are read from the
 * animator's flags, the turn from the heading of its parent object.
 */
#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "round/PWChicken.h"
#include "round/RoundFixture.h"

namespace {

class Chicken : public RoundFixture {
 protected:
  void SetUp() override {
    TestLevel level;
    level.bits = 2;
    startLevel(level);
    chicken = session->engine().find<game::PWChicken>().lock();
    ASSERT_NE(chicken, nullptr);
  }
  float heading() { return engine::eulerFromQuat(chicken->parentObj->rotation()).y; }
  bool param(const char* name) { return chicken->CharAnimator->getBool(name); }
  game::PWChicken* chicken = nullptr;
};

}  // namespace

TEST_F(Chicken, PlaysFromTheStartOfTheRound) {
  EXPECT_TRUE(param("Playing"));
  EXPECT_NEAR(heading(), 270.f, 1e-3f);
}

TEST_F(Chicken, AFailTurnsItFasterEachFrameThenItWalksItsPath) {
  chicken->EnterChecking();
  EXPECT_FALSE(param("Checking")) << "set only when the turn has ended";
  // The step grows by 0.75 degrees a frame: 0.75, 1.5, 2.25, then 3, which takes the heading from
  // 270 to 262.5.
  for (float expected : {269.25f, 267.75f, 265.5f, 262.5f}) {
    frame();
    EXPECT_NEAR(heading(), expected, 1e-2f);
  }
  // rotCheck is cleared when the turn ends; only then are the pose and the path looked at.
  ASSERT_TRUE(runUntil([&] { return !chicken->rotCheck; }, 3.f));
  EXPECT_TRUE(param("Checking"));
  auto* path = chicken->pF.lock();
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->move);
  const glm::vec3 before = chicken->parentObj->position();
  frames(30);
  EXPECT_GT(glm::length(chicken->parentObj->position() - before), 0.3f) << "walks off";
}

TEST_F(Chicken, APassClearsEveryPoseBeforeItSits) {
  chicken->ExitAll();
  chicken->EnterSitting();
  EXPECT_FALSE(param("Playing"));
  EXPECT_TRUE(param("Sitting"));
  EXPECT_FALSE(param("Checking"));
  EXPECT_EQ(chicken->CharAnimator->playbackStops(), 1);
}

TEST_F(Chicken, TheRoundsPassSitsItDown) {
  TestLevel level;
  level.bits = 1;
  startLevel(level);
  // Starting another level builds a new scene, so the pointer from SetUp has to be fetched again.
  chicken = session->engine().find<game::PWChicken>().lock();
  tap();
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 3.f));
  ASSERT_TRUE(gm()->LevelPassed);
  EXPECT_TRUE(param("Sitting"));
  EXPECT_FALSE(param("Playing"));
}
