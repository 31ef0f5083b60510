// The due rule every scripted player of a round shares: the headless run, the drawn run, the
// auto-player and the solver.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "round/TapScript.h"
#include "session/GameSession.h"

using game::TapScript;

namespace {

// The frames (counted from 1 after the origin) before which each tap goes out, with the clock
// advanced as the engine advances it: a float step added to a double time.
std::vector<int> tapFrames(TapScript script, double origin, float dt, int frames) {
  std::vector<int> result;
  double time = origin;
  script.begin(origin);
  for (int frame = 1; frame <= frames; ++frame) {
    if (script.takeDue(time)) result.push_back(frame);
    time += dt;
  }
  return result;
}

}  // namespace

TEST(TapScript, NothingIsDueBeforeTheRoundsClockStarts) {
  TapScript script({0.0, 0.5});
  EXPECT_FALSE(script.begun());
  EXPECT_FALSE(script.takeDue(100.0));
  EXPECT_EQ(script.taken(), 0u);
}

TEST(TapScript, ATapIsDueFromItsOwnTimeOnCountedFromTheOrigin) {
  struct Case {
    const char* what;
    double clock;  // engine time; the origin is 10 s
    bool due;
  };
  const Case cases[] = {
      {"well before", 10.4, false},
      {"a microsecond early", 10.499999, false},
      {"exactly at its time", 10.5, true},
      {"a clock a hair short of it", 10.5 - 1e-12, true},
      {"after it", 10.9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapScript script({0.5});
    script.begin(10.0);
    EXPECT_EQ(script.takeDue(c.clock), c.due);
    EXPECT_EQ(script.finished(), c.due);
  }
}

TEST(TapScript, TapsDueTogetherGoOutOneAFrameInTheirOrderAndNoneIsLost) {
  TapScript script({0.5, 0.51, 0.52, 2.0});
  script.begin(0.0);
  EXPECT_TRUE(script.takeDue(0.6));
  EXPECT_EQ(script.taken(), 1u);
  EXPECT_TRUE(script.takeDue(0.6));
  EXPECT_TRUE(script.takeDue(0.6));
  EXPECT_FALSE(script.takeDue(0.6)) << "the tap at 2 s is not due yet";
  EXPECT_EQ(script.taken(), 3u);
  // At 30 frames a second all three fall due before frame 17 (at 0.533 s): 17, 18 and 19.
  EXPECT_EQ(tapFrames(TapScript({0.51, 0.515, 0.52}), 0.0, 1.f / 30.f, 40), (std::vector<int>{17, 18, 19}));
}

TEST(TapScript, TapsAfterTheEndOfPlayAreNeverDueAndAFinishedScriptStaysQuiet) {
  TapScript script({0.5, 120.0});
  script.begin(0.0);
  EXPECT_EQ(tapFrames(script, 0.0, 1.f / 60.f, 60 * 60), (std::vector<int>{31}));
  script.begin(0.0);
  EXPECT_TRUE(script.takeDue(0.5));
  EXPECT_TRUE(script.takeDue(500.0));
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(script.takeDue(1e9));
  EXPECT_EQ(script.taken(), 2u);
  TapScript empty;
  empty.begin(0.0);
  EXPECT_TRUE(empty.finished());
  EXPECT_FALSE(empty.takeDue(1.0));
}

TEST(TapScript, BeginningAgainStartsTheTapsOverFromTheNewOrigin) {
  TapScript script({0.5});
  script.begin(0.0);
  EXPECT_TRUE(script.takeDue(0.5));
  script.begin(30.0);
  EXPECT_FALSE(script.takeDue(30.4));
  EXPECT_NEAR(script.roundTime(30.4), 0.4, 1e-12);
  EXPECT_TRUE(script.takeDue(30.5));
}

TEST(TapScript, ARoundLateInALongSessionTapsOnTheSameFramesAsTheFirstRound) {
  // Taps as the solver places them (mid-frame) and some a few microseconds from a frame's
  // start, over a long round; a clock kept in float would be whole frames out after a day.
  const std::vector<double> taps = {0.758, 1.708, 2.758, 10.0 + 2e-6, 59.9925, 89.999995};
  const float dt = 1.f / 60.f;
  const auto first = tapFrames(TapScript(taps), 0.0, dt, 60 * 95);
  ASSERT_EQ(first.size(), taps.size());
  for (double origin : {3600.0, 86400.0 + 1.0 / 3.0, 7.0 * 86400.0})
    EXPECT_EQ(tapFrames(TapScript(taps), origin, dt, 60 * 95), first) << "origin " << origin;
}

TEST(TapScript, BeginningOnARoundClosesTheTutorialOverlayAndStartsTheClockThere) {
  game::GameSession session{game::SessionOptions{}};
  engine::Engine& engine = session.engine();
  auto& overlay = engine.createObject("TutView");
  overlay.tag = TapScript::kTutorialOverlayTag;
  for (int i = 0; i < 3; ++i) session.frame(0.25f);
  ASSERT_TRUE(overlay.activeSelf());
  TapScript script({0.5});
  script.begin(engine);
  EXPECT_FALSE(overlay.activeSelf()) << "taps under the overlay would start nothing";
  EXPECT_TRUE(script.begun());
  EXPECT_DOUBLE_EQ(script.roundTime(engine.time().time), 0.0);
  EXPECT_FALSE(script.takeDue(engine.time().time + 0.25));
  EXPECT_TRUE(script.takeDue(engine.time().time + 0.5));
  // Without an overlay there is nothing to close.
  TapScript plain({0.5});
  plain.begin(engine);
  EXPECT_TRUE(plain.begun());
}
