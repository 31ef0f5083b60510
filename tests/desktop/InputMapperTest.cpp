// SDL events as the game's touches and keys, and what a click in or out of the band does.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "desktop/InputMapper.h"
#include "engine/Engine.h"
#include "round/BitHelper.h"

namespace {

// Builds a left click in window coordinates, y counted down from the top. `which` 0 keeps it apart
// from SDL_TOUCH_MOUSEID, which marks the clicks SDL makes up from touches.
SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from its top left, so x and y here
// are not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}

}  // namespace

// The last case has two drawing pixels to each window unit: x is 100 * 2 = 200 and y is 1920 - 100
// * 2 = 1720. A click at window y 0 gives the full height, 960, not 959.
TEST(InputMapper, MousePositionsAreFlippedToTheBottomLeftInDrawingPixels) {
  struct Case {
    int pixelW, pixelH, windowW, windowH, x, y;
    glm::vec2 expected;
  };
  for (const Case& c : {Case{540, 960, 540, 960, 100, 0, {100, 960}}, Case{540, 960, 540, 960, 0, 960, {0, 0}},
                        Case{1080, 1920, 540, 960, 100, 100, {200, 1720}}}) {
    engine::Input input;
    desktop::InputMapper mapper(input);
    mapper.setScreen(c.pixelW, c.pixelH, c.windowW, c.windowH);
    mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    // What the mapper was handed is read as this frame's touches only after beginFrame().
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, c.expected);
  }
}

// The finger lands at 0.5 * 540 = 270 across and 960 - 0.25 * 960 = 720 up. Its release carries
// the same id, 77, so that it ends the touch already begun.
TEST(InputMapper, FingersBecomeTouchesAndTheSpaceKeyAKey) {
  engine::Input input;
  desktop::InputMapper mapper(input);
  mapper.setScreen(540, 960, 540, 960);
  mapper.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  mapper.handle(key(SDL_KEYDOWN, SDLK_SPACE));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).position, glm::vec2(270, 720));
  EXPECT_TRUE(input.keyDown(engine::Key::Space));
  mapper.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  mapper.handle(key(SDL_KEYUP, SDLK_SPACE));
  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Ended);
  EXPECT_TRUE(input.keyUp(engine::Key::Space));
}

// handle() returning false means the program should quit; an ordinary key must leave it true.
TEST(InputMapper, EscapeAndClosingTheWindowQuit) {
  engine::Input input;
  desktop::InputMapper mapper(input);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(mapper.handle(quit));
  EXPECT_FALSE(mapper.handle(key(SDL_KEYDOWN, SDLK_ESCAPE)));
  EXPECT_TRUE(mapper.handle(key(SDL_KEYDOWN, SDLK_a)));
}

// The parameter pairs a click's height, as a fraction of the picture from its top, with the bits
// it should send.
class ClickedRound : public DrawnRound, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(ClickedRound, AClickSendsABitOnlyInsideTheTouchBand) {
  const auto [fromTop, bitsSent] = GetParam();
  startLevel(1);
  desktop::InputMapper mapper(session->engine().input());
  mapper.setScreen(kWidth, kHeight, kWidth, kHeight);
  const int y = static_cast<int>(fromTop * kHeight);
  // Press and release each get a frame of their own, so the game meets them as separate steps of
  // one click.
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, kWidth / 2, y));
  session->frame(dt);
  mapper.handle(mouseButton(SDL_MOUSEBUTTONUP, kWidth / 2, y));
  session->frame(dt);
  auto round = session->engine().find<game::BitHelper>();
  ASSERT_TRUE(round);
  EXPECT_EQ(static_cast<int>(round->CircC), bitsSent);
}

// The two upper clicks send nothing and the two lower ones a bit each, which puts the band's top
// edge somewhere between 0.14 and 0.5 of the way down.
INSTANTIATE_TEST_SUITE_P(Band, ClickedRound,
                         ::testing::Values(std::make_pair(0.05f, 0), std::make_pair(0.14f, 0), std::make_pair(0.5f, 1),
                                           std::make_pair(0.9f, 1)));
