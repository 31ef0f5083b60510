/*
 * Sends touches through a game session's input and counts what reaches two overlapping buttons,
 * one filling the screen and a small one on a canvas drawn above it. Each button adds to its own
 * counter, so a test sees both which one took a press and which did not. Every step of a gesture
 * is followed by a frame before anything is checked.
 */
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "engine/UiBuilder.h"

namespace {

// A full-screen button under a small one on a canvas drawn above it.
class Presses : public ::testing::Test {
 protected:
  Presses() : session(game::SessionOptions{}) {
    auto& e = session.engine();
    back = &addButton(addCanvas(0), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, backPresses);
    front = &addButton(addCanvas(5), {0.5f, 0.5f}, {0.5f, 0.5f}, {200.f, 200.f}, frontPresses);
    e.frame(1.f / 60.f);
  }
  engine::SceneObject& addCanvas(int order) { return uibuild::addCanvas(session.engine(), order); }
  engine::Button& addButton(engine::SceneObject& canvas, glm::vec2 lo, glm::vec2 hi, glm::vec2 size, int& count) {
    return uibuild::addButton(session.engine(), canvas, lo, hi, size, count);
  }
  // Runs a frame after each stage, so the press, the slide and the lift are seen one at a time.
  // releaseTouch takes no position: the finger lifts where the last move left it.
  void touch(glm::vec2 down, glm::vec2 up) {
    auto& input = session.engine().input();
    input.pressTouch(0, down);
    session.frame(1.f / 60.f);
    input.moveTouch(0, up);
    session.frame(1.f / 60.f);
    input.releaseTouch(0);
    session.frame(1.f / 60.f);
  }
  game::GameSession session;
  engine::Button* back = nullptr;
  engine::Button* front = nullptr;
  int backPresses = 0;
  int frontPresses = 0;
};

}  // namespace

TEST_F(Presses, ATouchThatBeginsAndEndsOnAButtonPressesTheTopmostOne) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    int back, front;
  };
  // The screen is 1080 x 1920; the front button covers 440..640 x 860..1060.
  for (const Case& c : std::vector<Case>{{"on the small button", {540, 960}, {545, 965}, 0, 1},
                                         {"beside it", {100, 100}, {100, 120}, 1, 0},
                                         {"slid off the small one", {540, 960}, {100, 100}, 0, 0}}) {
    SCOPED_TRACE(c.name);
    // The buttons and their counters are shared by the cases, so the counts start again from zero.
    backPresses = frontPresses = 0;
    touch(c.down, c.up);
    EXPECT_EQ(backPresses, c.back);
    EXPECT_EQ(frontPresses, c.front);
  }
}

TEST_F(Presses, HiddenOrSwitchedOffButtonsTakeNoPress) {
  front->object().setActive(false);
  touch({540, 960}, {540, 960});
  EXPECT_EQ(frontPresses, 0);
  EXPECT_EQ(backPresses, 1) << "the press goes to what is under it";
  back->interactable = false;
  // Neither button can take this touch, so the count keeps the 1 it got from the touch before.
  touch({540, 960}, {540, 960});
  EXPECT_EQ(backPresses, 1);
}

TEST_F(Presses, AHeldButtonShowsItUntilTheFingerLeavesOrLifts) {
  auto& input = session.engine().input();
  input.pressTouch(0, {540, 960});
  session.frame(1.f / 60.f);
  EXPECT_TRUE(front->held());
  EXPECT_FALSE(back->held()) << "only the button the press began on is held";
  input.moveTouch(0, {100, 100});
  session.frame(1.f / 60.f);
  EXPECT_FALSE(front->held()) << "a finger that slides off lets go of it";
  EXPECT_FALSE(back->held()) << "nor does the button it slid onto take it";
  input.moveTouch(0, {545, 955});
  session.frame(1.f / 60.f);
  EXPECT_TRUE(front->held()) << "back on the button it is held again";
  input.releaseTouch(0);
  session.frame(1.f / 60.f);
  EXPECT_FALSE(front->held());
  EXPECT_EQ(frontPresses, 1);
}

// Switching the button off ends the press for good: at the lift it is active again and under the
// finger, yet neither it nor the button behind it counts a press.
TEST_F(Presses, AHeldButtonSwitchedOffIsLetGoAndNotPressed) {
  auto& input = session.engine().input();
  input.pressTouch(0, {540, 960});
  session.frame(1.f / 60.f);
  front->object().setActive(false);
  input.moveTouch(0, {541, 961});
  session.frame(1.f / 60.f);
  EXPECT_FALSE(front->held());
  front->object().setActive(true);
  input.releaseTouch(0);
  session.frame(1.f / 60.f);
  EXPECT_EQ(frontPresses, 0);
  EXPECT_EQ(backPresses, 0);
}
