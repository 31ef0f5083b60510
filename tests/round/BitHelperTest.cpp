/*
 * Checks how the bits waiting in a queue are laid out, sent onto the ring and counted, and when
 * the round passes. The scene tests start a level through the fixture, send bits with UserTap or
 * tap, and then step frames until the state they need is reached. Starting the level comes first,
 * because the controller, the manager and the session all belong to the running round. The figure
 * tests call BitHelper's static functions directly and need no scene.
 */
#include <glm/gtx/string_cast.hpp>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "flow/PWLevelManager.h"
#include "round/PWTouchManager.h"
#include "round/RoundFixture.h"

using game::BitHelper;

namespace {

// Slot i lies i steps of queueInc from the head along z. With a head at z = -3 and a step of 0.5,
// slot 2 is at z = -4. The height is the fixed 2.25, not the head's own.
glm::vec3 slotPosition(const BitHelper& r, int i) {
  const glm::vec3 head = r.queueStartObj->position();
  return {head.x, 2.25f, head.z - r.queueInc * static_cast<float>(i)};
}

// Compares the length of the difference, so a single tolerance covers the three axes together. A
// failure prints both vectors.
void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
  EXPECT_LT(glm::length(a - b), tolerance) << glm::to_string(a) << " vs " << glm::to_string(b);
}

}  // namespace

TEST_F(RoundFixture, BuildsTheQueueBehindItsHeadAndTheEntryPointOnTheRing) {
  TestLevel level;
  level.bits = 5;
  startLevel(level);
  BitHelper& r = *round();
  // An assertion, not an expectation, because the loop below indexes five elements and a shorter
  // queue would be read past its end.
  ASSERT_EQ(r.bitQueueArray.size(), 5u);
  EXPECT_FLOAT_EQ(r.StartC, 5.f);
  EXPECT_FLOAT_EQ(r.SpeedChangeOnTapValueOriginal, 60.f);
  expectNear(r.enterCircPos, {0.f, 2.25f, -1.2f});
  auto bits = session->engine().findWithTag("Bits");
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& bit = r.bitQueueArray[i];
    expectNear(bit->position(), slotPosition(r, i));
    expectNear(orbit(bit).NextQueuePos, slotPosition(r, i));
    EXPECT_FALSE(orbit(bit).RotateEnabled);
    // Equal to the distance of the entry point from the origin in x and z (0, -1.2), so a bit that
    // arrives there is already on its orbit.
    EXPECT_FLOAT_EQ(orbit(bit).radius, 1.2f);
    EXPECT_FLOAT_EQ(orbit(bit).rotationSpeed, 60.f);
    EXPECT_EQ(bit->parent(), bits.lock());
    // The angles are recovered from a quaternion, hence a tolerance ten times wider than for
    // positions.
    expectNear(engine::eulerFromQuat(bit->local.rotation), {270.f, 0.f, 0.f}, 1e-3f);
  }
}

TEST_F(RoundFixture, TwoQuickTapsSendTwoBitsAndMoveTheQueueUpTwice) {
  TestLevel level;
  level.bits = 5;
  startLevel(level);
  BitHelper& r = *round();
  // A copy, so queue[i] goes on naming the i-th bit of the start whatever the controller does to
  // its own array.
  const auto queue = r.bitQueueArray;
  r.UserTap();
  // The target slots change within the tap itself. No frame has run yet, so these lines check
  // where the bits are going, not where they are.
  expectNear(orbit(queue[1]).NextQueuePos, slotPosition(r, 0));
  expectNear(orbit(queue[2]).NextQueuePos, slotPosition(r, 1));
  frame();
  const float firstTravelled = glm::length(queue[0]->position() - slotPosition(r, 0));
  EXPECT_GT(firstTravelled, 0.f);
  r.UserTap();  // while the first bit is still on its way
  ASSERT_EQ(r.bitCircEnteringArray.size(), 2u);
  EXPECT_TRUE(r.bitCircEnteringArray[1].sameTarget(queue[1]));
  // After two taps a bit's target is its starting index minus two: bit 2 heads for slot 0 and bit
  // 4 for slot 2. A tap that lost the first move would leave them one slot back.
  expectNear(orbit(queue[2]).NextQueuePos, slotPosition(r, 0));
  expectNear(orbit(queue[3]).NextQueuePos, slotPosition(r, 1));
  expectNear(orbit(queue[4]).NextQueuePos, slotPosition(r, 2));
  const glm::vec3 secondBefore = queue[1]->position();
  frame();
  // Both sent bits head for the entry point.
  EXPECT_LT(glm::length(queue[1]->position() - r.enterCircPos), glm::length(secondBefore - r.enterCircPos));
  EXPECT_GT(glm::length(queue[0]->position() - slotPosition(r, 0)), firstTravelled);
  EXPECT_TRUE(r.movingBits);
}

TEST_F(RoundFixture, TheEleventhTapOnTenBitsChangesNothing) {
  TestLevel level;
  level.bits = 10;
  startLevel(level);
  BitHelper& r = *round();
  // No frame runs between the taps, so none of the ten bits has arrived and all of them are still
  // listed as entering below.
  for (int i = 0; i < 10; ++i) r.UserTap();
  EXPECT_FLOAT_EQ(r.CircC, 10.f);
  EXPECT_FLOAT_EQ(r.StartC, 10.f);
  EXPECT_EQ(store->getInt("egg_counter"), 10);
  // Taken after the tenth tap, so that the refused tap can be shown to cause no vibration of its
  // own.
  const size_t vibrations = haptics->played.size();
  r.UserTap();
  EXPECT_FLOAT_EQ(r.CircC, 10.f);
  EXPECT_EQ(store->getInt("egg_counter"), 10);
  EXPECT_EQ(r.bitCircEnteringArray.size(), 10u);
  EXPECT_EQ(haptics->played.size(), vibrations);
}

TEST_F(RoundFixture, ATapWhileAPromotionIsOpenChangesNothing) {
  startLevel(TestLevel{});
  // Set after the level has started, since the touch manager is found in the running scene.
  session->engine().find<game::PWTouchManager>()->ShowPromo = true;
  round()->UserTap();
  EXPECT_FLOAT_EQ(round()->CircC, 0.f);
  EXPECT_EQ(store->getInt("egg_counter"), 0);
  EXPECT_TRUE(round()->bitCircEnteringArray.empty());
  EXPECT_TRUE(haptics->played.empty());
}

TEST_F(RoundFixture, ATapVibratesPlaysTheTapSoundAndCountsTheBit) {
  store->setInt("egg_counter", 999);
  startLevel(TestLevel{});
  auto label = session->engine().findWithTag("egg_counter");
  EXPECT_EQ(label->getComponent<engine::TextLabel>()->text, "999");
  // Drops the sounds of the round's start, so that the last event left can only come from the tap.
  audio->events.clear();
  tap();
  EXPECT_EQ(store->getInt("egg_counter"), 1000);
  EXPECT_EQ(label->getComponent<engine::TextLabel>()->text, "1.00K");
  ASSERT_EQ(haptics->played.size(), 1u);
  EXPECT_EQ(haptics->played[0], platform::HapticKind::Light);
  ASSERT_FALSE(audio->events.empty());
  EXPECT_EQ(audio->events.back(), "player1 play Audio/PWCore/PWGameSound");
}

TEST_F(RoundFixture, PassesWhenTheQueueHasBeenEmptyForMoreThanFifteenHundredths) {
  TestLevel level;
  level.bits = 1;
  startLevel(level);
  BitHelper& r = *round();
  r.UserTap();
  // Once the queue is empty the bit must already be listed as orbiting; it may not be missing from
  // both arrays.
  ASSERT_TRUE(runUntil([&] { return r.bitQueueArray.empty(); }));
  EXPECT_EQ(r.bitCircArray.size(), 1u);
  // TimeOK is checked before every frame: while the round is open it has not passed 0.15. The pass
  // then comes in the first frame that exceeds it, so the overshoot is at most one frame, for
  // example up to about 0.167 at 1/60 s a frame.
  while (!gm()->GameOver) {
    EXPECT_LE(r.TimeOK, 0.15f);
    frame();
  }
  EXPECT_GT(r.TimeOK, 0.15f);
  EXPECT_LE(r.TimeOK, 0.15f + dt);
  EXPECT_TRUE(gm()->LevelPassed);
  EXPECT_EQ(store->getText("lastlevelresult"), "pass");
  // The bits go on orbiting after a pass.
  const glm::vec3 before = r.bitCircArray[0]->position();
  frame();
  EXPECT_NE(r.bitCircArray[0]->position(), before);
}


TEST_F(RoundFixture, ArrivalsFlipDirectionAndAlternateSpeedOfEveryOrbitingBit) {
  TestLevel level;
  level.bits = 2;
  level.speed = 40.f;
  level.dirChange = true;
  level.speedChange = true;
  level.speedChangeValue = 90.f;
  // Same speed as the level and direction false, so the preplaced bit can be held to the same
  // figures as the bits from the queue.
  level.ringBits = {{180.f, 40.f, false}};
  startLevel(level);
  BitHelper& r = *round();
  auto* preplaced = ringBits().at(0);
  const auto first = r.bitQueueArray[0];
  const auto second = r.bitQueueArray[1];

  r.UserTap();
  ASSERT_TRUE(runUntil([&] { return r.bitCircArray.size() == 1; }));
  // First arrival: the direction goes from false to true and the speed from 40 to 90, for the bit
  // that has just arrived as well as for the preplaced one.
  EXPECT_TRUE(r.GoLeft);
  EXPECT_TRUE(orbit(first).GoLeft) << "takes the controller's direction, then turns with the others";
  EXPECT_TRUE(preplaced->GoLeft);
  EXPECT_TRUE(r.SpeedChanged);
  EXPECT_FLOAT_EQ(orbit(first).rotationSpeed, 90.f);
  EXPECT_FLOAT_EQ(preplaced->rotationSpeed, 90.f);
  EXPECT_FLOAT_EQ(orbit(second).rotationSpeed, 40.f) << "a waiting bit keeps its speed";

  // Lets the first bit move on from the entry point before the second is sent there.
  frames(30);
  r.UserTap();
  // The second arrival also empties the queue, so the round may end here by passing. The wait
  // accepts any end, and the next line rejects only a fail.
  ASSERT_TRUE(runUntil([&] { return r.bitCircArray.size() == 2 || gm()->GameOver; }));
  ASSERT_FALSE(gm()->GameOver && !gm()->LevelPassed);
  // The second arrival undoes the first: the direction returns to false and the speed from 90 to
  // 40.
  EXPECT_FALSE(r.GoLeft);
  EXPECT_FALSE(orbit(first).GoLeft);
  EXPECT_FALSE(orbit(second).GoLeft) << "took true, then turned";
  EXPECT_FALSE(preplaced->GoLeft);
  EXPECT_FALSE(r.SpeedChanged);
  for (auto* o : {&orbit(first), &orbit(second), preplaced}) EXPECT_FLOAT_EQ(o->rotationSpeed, 40.f);
}

TEST(BitHelperFigures, PassAndFailDelaysInSinglePrecision) {
  struct PassCase {
    int level;
    float delay;
  };
  // Each band is tested at its first and last level, so a limit that shifts by one is caught.
  // Levels 41 to 50 return to the 3 seconds of the first band.
  for (const PassCase& c : std::vector<PassCase>{
           {1, 3.f}, {10, 3.f}, {11, 4.25f}, {20, 4.25f}, {21, 4.5f}, {30, 4.5f}, {31, 4.75f}, {40, 4.75f}, {41, 3.f}, {50, 3.f}}) {
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(BitHelper::passDelay(c.level), c.delay);
  }
  struct FailCase {
    float bits, sent, delay;
  };
  // With 10 bits, each one sent adds 0.085, and somewhere between 1 and 9 sent a further 0.35
  // comes in: 2.3775 + 8 × 0.085 + 0.35 = 3.4075. With 25 bits the step is 0.034 and the extra
  // falls after 22: 3.338 + 3 × 0.034 + 0.35 = 3.79. The rows for 20 and 21 bits hold the change
  // to a higher base, and the last row demands a finite delay for a level without bits.
  for (const FailCase& c : std::vector<FailCase>{{10, 0, 2.2925f},
                                                  {10, 1, 2.3775f},
                                                  {10, 9, 3.4075f},
                                                  {10, 10, 3.4925f},
                                                  {25, 21, 3.304f},
                                                  {25, 22, 3.338f},
                                                  {25, 25, 3.79f},
                                                  {21, 17, 3.2781f},
                                                  {20, 17, 3.015f},
                                                  {0, 0, 2.6425f}}) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.sent << " sent");
    EXPECT_NEAR(BitHelper::failDelay(c.bits, c.sent), c.delay, 5e-5f);  // the figures are given to 4 decimals
  }
}

TEST(BitHelperFigures, CounterLabelTexts) {
  struct Case {
    int32_t count;
    const char* text;
  };
  // The unit is chosen before rounding: 999999 is still below a million, so it is shown as 999.999
  // thousand, which rounds to 1000.00K.
  for (const Case& c : std::vector<Case>{{0, "0"},
                                         {999, "999"},
                                         {1000, "1.00K"},
                                         {1234, "1.23K"},
                                         {999999, "1000.00K"},
                                         {1500000, "1.50M"},
                                         {2000000000, "2.00B"}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(BitHelper::shortCount(c.count), c.text);
  }
}

TEST_F(RoundFixture, TheBitsSentCounterStopsAtItsEnd) {
  // One more would overflow a signed 32-bit integer. The stored total has to stay put while the
  // round's own count still goes up; 2147483647 is shown as 2.15B.
  store->setInt("egg_counter", INT32_MAX);
  startLevel(TestLevel{});
  tap();
  EXPECT_FLOAT_EQ(round()->CircC, 1.f);
  EXPECT_EQ(store->getInt("egg_counter"), INT32_MAX);
  EXPECT_EQ(round()->eggCLabel(), "2.15B");
}

TEST_F(RoundFixture, PassDelayFollowsTheLevelBeingPlayed) {
  TestLevel level;
  level.bits = 1;
  // Stored under number 21, the first level of the 4.5 second band, and with a single bit so that
  // one tap passes it.
  resources.writeJson("PW/PWPrefabs/Levels/PWBITSL21", level.toJson());
  startStoredLevel(21);
  tap();
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 3.f));
  ASSERT_TRUE(gm()->LevelPassed);
  EXPECT_FLOAT_EQ(gm()->endDelay(), 4.5f);
}

TEST_F(RoundFixture, WaitingBitsNeverTouchWhileTheQueueMovesUp) {
  TestLevel level;
  level.bits = 10;
  startLevel(level);
  // Half a second apart, each sent bit has left the entry point before the next arrives.
  for (int i = 0; i < 10; ++i) {
    tap();
    frames(29);
    // The round may pass in the frames after the tenth tap, so only an end without a pass stops
    // the loop.
    ASSERT_FALSE(gm()->GameOver && !gm()->LevelPassed) << "failed after tap " << i + 1;
  }
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 2.f));
  EXPECT_TRUE(gm()->LevelPassed);
  EXPECT_EQ(round()->bitCircArray.size(), 10u);
}
