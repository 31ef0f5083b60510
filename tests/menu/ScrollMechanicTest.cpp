/*
 * Tests the level wheel, from the list of its rows to the level that a round starts with. Most
 * tests open it from the menu at a given score, move it by finger, mouse wheel or touchpad, and
 * wait until it rests on a row. The offset grows by 120 for each row, so offset, row index and
 * level are tied together: 240 is index 2, which is level 3. Closing the wheel or pressing play
 * then turns the row into the level to be played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flow/PWLevelManager.h"
#include "menu/ScrollMechanic.h"
#include "menu/SettingsFixture.h"

namespace {

using game::ScrollMechanic;

// The score is the level to play next, so score 3 gives three rows with the last one marked. A
// known last level caps the list: score 51 with 50 levels gives 50 rows, all passed. A last level
// of 0 sets no cap.
TEST(WheelRows, EveryLevelUpToTheCurrentOneWhichComesLastAndMarked) {
  struct Case {
    int score, finalLevel;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {1, 50, {"level 1: to play *"}},
      {3, 50, {"level 1: passed", "level 2: passed", "level 3: to play *"}},
      {4, 3, {"level 1: passed", "level 2: passed", "level 3: passed"}},  // every level passed
      {2, 0, {"level 1: passed", "level 2: to play *"}},                  // no last level known
      {0, 50, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScrollMechanic::levelRows(c.score, c.finalLevel), c.rows) << c.score;
  const auto fifty = ScrollMechanic::levelRows(51, 50);
  ASSERT_EQ(fifty.size(), 50u);
  EXPECT_EQ(fifty.back(), "level 50: passed");
}

// The wheel opened from the menu's LEVELS button on a 1080 x 1920 screen, where a pixel is a
// canvas unit. The wheel's centre line is at kCentreY pixels from the bottom.
class Wheel : public settingstest::SettingsFixture {
 protected:
  static constexpr float kCentreY = 1000.f, kRow = 120.f;

  void open(int score) {
    store->setInt("score", score);
    press("PWMainMenuLevels");
    frames(2);  // built on its first frame, then drawn
    ASSERT_NE(wheel(), nullptr);
  }
  ScrollMechanic* wheel() { return component<ScrollMechanic>(); }
  float y() { return wheel()->offset(); }
  engine::Input& input() { return session->engine().input(); }
  int pulses() const { return static_cast<int>(std::count(journal->begin(), journal->end(), "haptic medium")); }
  // The wheel's own flag is not enough; the offset must also be within half a pixel of a row. At
  // 250 the nearest row is 240, ten pixels away, so that is not at rest.
  bool atRest() { return wheel()->atPostion && std::abs(y() - std::round(y() / kRow) * kRow) < 0.5f; }
  // Fails the test if four seconds pass without a rest.
  void settle() { ASSERT_TRUE(runUntil([&] { return atRest(); }, 4.f)) << "still moving at y = " << y(); }
  // A finger drag from the centre line by `dy` pixels (up > 0) in `steps` frames, held still
  // for `hold` frames, then lifted.
  void drag(float dy, int steps, int hold = 0) {
    glm::vec2 at{540.f, kCentreY};
    input().pressTouch(1, at);
    frame();
    for (int i = 0; i < steps; ++i) {
      at.y += dy / static_cast<float>(steps);
      input().moveTouch(1, at);
      frame();
    }
    frames(hold);
    input().releaseTouch(1);
    frame();
  }
  void hover() {
    input().hoverPointer({540.f, kCentreY});
    frame();
  }
};

TEST_F(Wheel, DraggingToTheThirdRowAndLettingGoPicksLevelThree) {
  open(5);
  // Each step is 13 pixels and the first one only starts the drag, so the list moves about 247.
  // The ten held frames let the speed die away, and the wheel settles on the nearest row at 240,
  // index 2.
  drag(2 * kRow + 20.f, 20, 10);
  settle();
  EXPECT_EQ(wheel()->GetCurrentValue(), 2);
  EXPECT_EQ(wheel()->updatelabel->text, "selecting level 3 to play");
  // A count left over from another level must be reset when a level is picked, so it starts above
  // zero here.
  store->setInt("failCounter", 4);
  press("CloseButton");
  EXPECT_EQ(store->getInt("replayScore"), 3);
  EXPECT_EQ(store->getInt("failCounter"), 0);
  frame();
  EXPECT_EQ(wheel(), nullptr) << "the close button removes the wheel";
}

TEST_F(Wheel, ClosingOnTheCurrentLevelMeansNormalPlay) {
  for (int score : {1, 5}) {
    SCOPED_TRACE(score);
    open(score);
    // For score 5 this pulls slightly past the last row at 480, and the wheel comes back to it.
    // With score 1 there is one row and nothing to drag.
    if (score > 1) drag(kRow * static_cast<float>(score - 1) + 30.f, 30, 10);
    settle();
    // A value that is neither 0 nor the current level shows that closing really writes the 0 for
    // normal play.
    store->setInt("replayScore", 9);
    press("CloseButton");
    EXPECT_EQ(store->getInt("replayScore"), 0);
    frame();
  }
}

TEST_F(Wheel, TheListFollowsTheFingerFromWhereTheDragBeganWithoutAJump) {
  open(10);
  settle();
  input().pressTouch(1, {540.f, kCentreY});
  frame();
  input().moveTouch(1, {540.f, kCentreY + 12.f});  // just past the drag threshold: the drag begins here
  frame();
  EXPECT_FLOAT_EQ(y(), 0.f);
  // Offsets count from the 12 pixel point where the drag began, not from the first touch: a finger
  // 67 pixels up gives an offset of 55.
  for (float dy : {7.f, 30.f, 55.f}) {
    input().moveTouch(1, {540.f, kCentreY + 12.f + dy});
    frame();
    EXPECT_NEAR(y(), dy, 1e-3f);
  }
  input().releaseTouch(1);
  frame();
}

TEST_F(Wheel, AFlingCoastsAfterTheFingerLiftsAndComesToRestOnARow) {
  open(30);
  // No held frames, so the finger lifts at full speed.
  drag(300.f, 5);
  const float released = y();
  frames(10);
  EXPECT_GT(y(), released + 50.f) << "the speed carries on after the finger lifts";
  settle();
  // The finger covers 300 pixels, two and a half rows, so an index above 3 needs the coasting as
  // well.
  EXPECT_GT(wheel()->GetCurrentValue(), 3);
}

TEST_F(Wheel, PulledPastEitherEndItResistsMoreAndMoreAndGlidesBack) {
  open(4);
  // Four levels give rows 0 to 3, so the last one rests at 360.
  const float limit = 3 * kRow;
  const float maxElastic = wheel()->maxElastic;
  struct End {
    const char* name;
    float start, pull;
  };
  for (End end : {End{"first row", 0.f, -600.f}, End{"last row", limit, 600.f}}) {
    SCOPED_TRACE(end.name);
    if (end.start > 0.f) {
      drag(end.start + 20.f, 30, 10);
      settle();
    }
    glm::vec2 at{540.f, kCentreY};
    input().pressTouch(1, at);
    frame();
    // The huge first step lets the first comparison pass, as there is no earlier step to measure
    // against.
    float last = 0.f, lastStep = 1e9f;
    for (int i = 0; i < 30; ++i) {
      at.y += end.pull / 30.f;
      input().moveTouch(1, at);
      frame();
      // Turns both ends into a positive distance past the limit: below 0 at the first row, above
      // 360 at the last.
      const float past = end.start == 0.f ? -y() : y() - limit;
      EXPECT_LT(past, maxElastic) << "never as far as the resistance's limit";
      // The first three steps are not compared, because the drag only begins among them and the
      // list does not follow evenly yet.
      if (i > 2) {
        EXPECT_LE(past - last, lastStep + 1e-3f) << "each step follows less";
        lastStep = past - last;
      }
      last = past;
    }
    EXPECT_GT(last, maxElastic * 0.5f);
    input().releaseTouch(1);
    frame();
    settle();
    EXPECT_NEAR(y(), end.start, 0.5f);
  }
}

TEST_F(Wheel, WithoutElasticityAFlingStopsExactlyAtTheLastRow) {
  open(4);
  wheel()->isElastic = false;
  // Far more than the 360 pixels available, at 300 a frame, so the list is thrown against its end.
  drag(900.f, 3);
  frames(60);
  EXPECT_FLOAT_EQ(y(), 3 * kRow);
}

TEST_F(Wheel, OneMediumPulseEachTimeItComesToRestAndNoneWhileMoving) {
  open(20);
  settle();
  EXPECT_EQ(pulses(), 1) << "the first rest right after opening";
  frames(30);
  EXPECT_EQ(pulses(), 1) << "resting is not a new rest";
  // Here n is the total number of pulses expected after the drag, counting the one from opening,
  // so it starts at 2.
  for (int n = 2; n <= 4; ++n) {
    drag(kRow * 1.3f, 10);
    int whileMoving = pulses();
    EXPECT_EQ(whileMoving, n - 1);
    settle();
    frames(30);
    EXPECT_EQ(pulses(), n);
  }
}

TEST_F(Wheel, TheMouseWheelAndTheTouchpadStepThroughTheLevelsOverTheWheelOnly) {
  open(10);
  settle();
  input().scrollWheel({0.f, -1.f});  // pointer elsewhere: nothing moves
  frame();
  EXPECT_FLOAT_EQ(y(), 0.f);
  hover();
  for (int i = 0; i < 3; ++i) {
    input().scrollWheel({0.f, -1.f});  // towards the player: on to later levels, like a page
    frame();
  }
  settle();
  const int afterWheel = wheel()->GetCurrentValue();
  // Only a lower bound: the test does not fix how far one notch moves the list.
  EXPECT_GE(afterWheel, 2);
  input().scrollWheel({0.f, 1.f});
  frame();
  settle();
  EXPECT_LT(wheel()->GetCurrentValue(), afterWheel);
  const int beforePad = wheel()->GetCurrentValue();
  for (int i = 0; i < 20; ++i) {
    // The sign is opposite to the mouse wheel's: a positive touchpad value leads on to later
    // levels, as a negative wheel value does.
    input().scrollTouchpad({0.f, 5.f});  // a touchpad's smooth scroll towards the player
    frame();
  }
  settle();
  EXPECT_GT(wheel()->GetCurrentValue(), beforePad);
}

TEST_F(Wheel, EndlessRowsCarryTheIndexOfTheEntryTheyRepeat) {
  open(1);
  // Replaces the rows built on opening with five entries in endless mode. Elasticity must then be
  // off, since a list without ends has nothing to be pulled past.
  wheel()->Initialize({"a", "b", "c", "d", "e"}, true, 0);
  frame();
  EXPECT_EQ(wheel()->padCount, 4);
  EXPECT_EQ(wheel()->GetCurrentValue(), 0);
  EXPECT_FALSE(wheel()->isElastic);
}

TEST_F(Wheel, PlayOnTheWheelStartsThePickedLevel) {
  open(6);
  // About one row, which settles at index 1, so the round has to start at level 2 and not at the
  // current level 6.
  drag(kRow + 20.f, 20, 10);
  settle();
  press("PlayButton");
  // The scene's name alone is not enough; the level manager must exist too, and it gets one more
  // frame before its level is read.
  ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::PWLevelManager>(); }, 2.f));
  frame();
  EXPECT_EQ(component<game::PWLevelManager>()->CurrentL, 2);
}

}  // namespace
