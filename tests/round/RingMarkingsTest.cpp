// The ring's marks turn with it: at the speed and in the direction of the orbiting bits, through
// every flip and speed change, and they stop where the bits stop.
#include <cmath>

#include "round/RingMarkings.h"
#include "round/RoundFixture.h"

namespace {

// Degrees about +y of a point around the ring's centre, as the bits' orbit turns.
float markAngleOf(const engine::SceneObject& o) {
  const glm::vec3 d = o.position() - glm::vec3(0.f, 2.25f, 0.f);
  return glm::degrees(std::atan2(-d.z, d.x));
}

// The change between two angles, folded into (-180, 180].
float markTurnBetween(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

class RingMarkingsTest : public RoundFixture {
 protected:
  game::RingMarkings& marks() { return *session->engine().find<game::RingMarkings>(); }
  engine::SceneObject& lead() { return *marks().object().children().front(); }
  // Turns of the lead mark and of a ring bit over the next frames, frame by frame.
  void expectTurnTogether(game::RotateAroundCirc& bit, int frameCount) {
    for (int i = 0; i < frameCount; ++i) {
      const float markFrom = markAngleOf(lead()), bitFrom = markAngleOf(bit.object());
      frame();
      EXPECT_NEAR(markTurnBetween(markFrom, markAngleOf(lead())), markTurnBetween(bitFrom, markAngleOf(bit.object())), 0.05f)
          << "frame " << i;
    }
  }
};

}  // namespace

TEST_F(RingMarkingsTest, MarksLieOnTheRingAndTurnWithTheBitsThroughFlipsAndSpeedChanges) {
  struct Case {
    const char* name;
    bool goLeft, dirChange, speedChange;
  };
  for (const Case c : {Case{"plain", false, false, false}, Case{"reversed", true, false, false},
                       Case{"flips on arrival", false, true, false}, Case{"speed changes on arrival", true, false, true}}) {
    SCOPED_TRACE(c.name);
    TestLevel level;
    level.bits = 2;
    level.goLeft = c.goLeft;
    level.dirChange = c.dirChange;
    level.speedChange = c.speedChange;
    level.speedChangeValue = 150.f;
    level.ringBits = {{180.f, level.speed, c.goLeft}};
    startLevel(level);
    frame();
    ASSERT_TRUE(marks().laid());
    ASSERT_EQ(marks().object().children().size(), 12u);
    for (auto& tick : marks().object().children())
      EXPECT_NEAR(glm::length(tick->position() - glm::vec3(0.f, 2.25f, 0.f)), level.radius, 1e-3f);
    auto& ringBit = *ringBits().front();
    expectTurnTogether(ringBit, 20);
    tap();
    ASSERT_TRUE(runUntil([&] { return round()->bitCircArray.size() == 1; }, 2.f));
    // After the arrival the ring turns as its bits do now, flipped or faster where the level says.
    expectTurnTogether(ringBit, 20);
    EXPECT_EQ(game::RingMarkings::spinOf(*round()) < 0.f, c.goLeft != c.dirChange);
  }
}

TEST_F(RingMarkingsTest, MarksStopWhenARoundFailsAndKeepTurningAfterAPass) {
  TestLevel blocked;
  blocked.bits = 1;
  blocked.speed = 0.f;
  blocked.ringBits = {{0.f, 0.f, false}};  // waits on the entry point: the first bit breaks
  startLevel(blocked);
  tap();
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 3.f));
  ASSERT_FALSE(gm()->LevelPassed);
  const float stopped = marks().turned();
  frames(30);
  EXPECT_EQ(marks().turned(), stopped);

  TestLevel easy;
  easy.bits = 1;
  startLevel(easy);
  tap();
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 3.f));
  ASSERT_TRUE(gm()->LevelPassed);
  const float atPass = marks().turned();
  frames(30);
  EXPECT_NEAR(marks().turned() - atPass, 30.f * dt * easy.speed, 1e-2f);
}
