/*
 * Checks when coroutines started on a component resume, and when they end. Small routines write to
 * counters and lists the test owns, a component starts them, and the test then steps the engine
 * frame by frame and compares what was written. A routine runs up to its first wait as soon as it
 * is started; after that only frames move it on. Most tests also watch that nothing resumes after
 * its time, by running further frames once the expected result is in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/routine/Routine.h"

namespace enginetest {
namespace {

using engine::Routine;

// Routines take what they touch by pointer: the test owns it and outlives them.

Routine waitThenCount(float seconds, bool realtime, int* done) {
  if (realtime)
    co_await engine::waitRealtime(seconds);
  else
    co_await engine::wait(seconds);
  ++*done;
}

// The first entry is made while the routine is being started, the other two after one wait each,
// so the list shows the starting frame and the frames of both resumptions.
Routine noteFrames(const engine::Time* time, std::vector<uint64_t>* seen) {
  seen->push_back(time->frameCount);
  co_await engine::nextFrame();
  seen->push_back(time->frameCount);
  co_await engine::nextFrame();
  seen->push_back(time->frameCount);
}

// The strings and the awaited value are taken by value, so they live in the coroutine's frame and
// a caller may pass temporaries that are gone before it resumes.
Routine noteAt(std::string before, engine::RoutineAwait what, std::string after, std::vector<std::string>* events) {
  events->push_back(before);
  co_await what;
  events->push_back(after);
}

Routine untilThenCount(std::function<bool()> condition, int* done) {
  co_await engine::until(std::move(condition));
  ++*done;
}

// Marks its frame's end: the coroutine's locals are destroyed with the frame.
struct FrameGuard {
  bool* freed;
  ~FrameGuard() { *freed = true; }
};

Routine countForever(int* steps, bool* freed) {
  // The loop below has no exit, so the guard is destroyed only when the suspended frame itself is.
  FrameGuard guard{freed};
  for (;;) {
    ++*steps;
    co_await engine::nextFrame();
  }
}

Routine failAtStep(int failAt, int* steps) {
  for (;;) {
    // The step is counted before the throw, so steps ends equal to failAt. With 1 the error comes
    // before the first wait, with 3 after two resumptions.
    if (++*steps == failAt) throw std::runtime_error("routine failed at step " + std::to_string(failAt));
    co_await engine::nextFrame();
  }
}

// A component whose own routines touch its members, as a game component's do.
class Pulser : public engine::Component {
 public:
  Routine pulse(engine::RoutineAwait between, int* resumed) {
    for (;;) {
      ++pulses;
      // A fresh copy is awaited each round, which leaves between as it was for the next one.
      co_await engine::RoutineAwait(between);
      // Counted outside the component, so the test can still read it after the component is
      // destroyed.
      ++*resumed;
    }
  }
  int pulses = 0;
};

// The same written as a free function that works on the component.
Routine pulseOn(Pulser& pulser, engine::RoutineAwait between, int* resumed) {
  for (;;) {
    ++pulser.pulses;
    co_await engine::RoutineAwait(between);
    ++*resumed;
  }
}

class RoutineTest : public EngineFixture {
 protected:
  Scripted& host = engine().createObject("Host").addComponent<Scripted>();
};

// A wait of one second and the frames it should take: at half speed a 0.25 s frame adds 0.125 s,
// so 8 frames instead of 4.
struct WaitCase {
  std::string name;
  bool realtime;
  float timeScale;
  int framesToFinish;  // of 0.25 s each; -1: holds throughout
};

TEST_F(RoutineTest, WaitsCountScaledTimeAndRealtimeWaitsRunThroughAPause) {
  const std::vector<WaitCase> cases = {
      {"game time", false, 1.f, 4},
      {"game time at half speed", false, 0.5f, 8},
      {"game time, paused", false, 0.f, -1},
      {"real time, paused", true, 0.f, 4},
      {"real time at half speed", true, 0.5f, 4},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine().time().timeScale = c.timeScale;
    int done = 0;
    host.startRoutine(waitThenCount(1.f, c.realtime, &done));
    int frameCount = 0;
    // The limit of 40 frames ends the loop for the paused case, whose wait makes no progress.
    while (done == 0 && frameCount < 40) {
      frame(0.25f);
      ++frameCount;
    }
    EXPECT_EQ(done == 0 ? -1 : frameCount, c.framesToFinish);
    frames(4, 0.25f);
    EXPECT_LE(done, 1);
    // Lets a held routine finish, so it does not count for the next case.
    engine().time().timeScale = 1.f;
    frames(5, 0.25f);
    // Besides the count, this makes sure no routine still holds the address of this round's done.
    EXPECT_EQ(engine().routines().size(), 0u);
  }
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrameWhereverTheRoutineStarted) {
  std::vector<uint64_t> outside, inStart, inUpdate;
  host.startRoutine(noteFrames(&engine().time(), &outside));
  host.onStart = [&] { host.startRoutine(noteFrames(&engine().time(), &inStart)); };
  host.onUpdate = [&] {
    // Without this test every update would start another routine writing to the same list.
    if (host.updates == 1) host.startRoutine(noteFrames(&engine().time(), &inUpdate));
  };

  frames(4);

  // Started before the first frame, when the count is still 0; the other two start during frame 1.
  EXPECT_EQ(outside, (std::vector<uint64_t>{0, 1, 2}));
  EXPECT_EQ(inStart, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(inUpdate, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterDrawingAndBeforeDestruction) {
  std::vector<std::string> events;
  engine::SceneObject& doomed = engine().createObject("Doomed");
  doomed.addComponent<Scripted>().whenDestroyed = [&] { events.push_back("destroyed"); };
  host.onUpdate = [&] {
    if (host.updates != 1) return;
    events.push_back("update");
    host.startRoutine(noteAt("endOfFrame awaited", engine::endOfFrame(), "endOfFrame", &events));
    engine().destroy(doomed);
  };
  host.startRoutine(noteAt("nextFrame awaited", engine::nextFrame(), "nextFrame", &events));
  engine().onDraw = [&] {
    // Only the first frame's drawing is noted, as the second frame draws too and would add to the
    // list.
    if (engine().time().frameCount == 1) events.push_back("draw");
  };

  frames(2);

  EXPECT_EQ(events, (std::vector<std::string>{"nextFrame awaited", "update", "endOfFrame awaited", "nextFrame", "draw",
                                              "endOfFrame", "destroyed"}));
}

TEST_F(RoutineTest, UntilIsTestedOncePerFrameAndResumesInTheFirstFrameItHolds) {
  bool open = false;
  int tests = 0;
  int done = 0;
  host.startRoutine(untilThenCount(
      [&] {
        ++tests;
        return open;
      },
      &done));

  frames(5);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tests, 5);

  open = true;
  frame();
  EXPECT_EQ(done, 1);
  frames(3);
  // Five tests that failed and the one that held: once resumed, the routine no longer asks.
  EXPECT_EQ(tests, 6);
}

TEST_F(RoutineTest, InvokeCallsOnceAfterItsDelay) {
  int calls = 0;
  host.invoke(0.5f, [&] { ++calls; });
  frame(0.25f);
  EXPECT_EQ(calls, 0);
  // The second quarter second brings the total to exactly 0.5, which already counts as due.
  frame(0.25f);
  EXPECT_EQ(calls, 1);
  frames(10, 0.25f);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, ARoutineEndsWithItsObject) {
  struct Case {
    std::string name;
    bool destroyParent;
  };
  for (const Case& c : {Case{"its own object destroyed", false}, Case{"its parent destroyed", true}}) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& parent = engine().createObject("Parent");
    engine::SceneObject& owner = engine().createObject("Owner", &parent);
    auto& component = owner.addComponent<Scripted>();
    int steps = 0;
    bool freed = false;
    int invoked = 0;
    component.startRoutine(countForever(&steps, &freed));
    // The delay has to outlast the frames run before the owner is gone; otherwise the call would
    // be made and invoked would not stay 0.
    component.invoke(0.05f, [&] { ++invoked; });
    frame();

    engine().destroy(c.destroyParent ? parent : owner);
    frame();
    // Read after the destroying frame, because the object is still alive while that frame runs.
    const int stepsAtDestruction = steps;
    frames(5);

    EXPECT_EQ(steps, stepsAtDestruction) << "resumed after its component was gone";
    EXPECT_TRUE(freed) << "the routine's frame was never released";
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(engine().routines().size(), 0u);
    if (!c.destroyParent) engine().destroy(parent);
    frame();
  }
}

TEST_F(RoutineTest, AnotherComponentsRoutineEndsWithThatComponentAndNeverResumesIntoIt) {
  struct Case {
    std::string name;
    engine::RoutineAwait between;
    bool member;
  };
  const std::vector<Case> cases = {
      {"waiting a frame", engine::nextFrame(), true},
      {"waiting game time", engine::wait(0.05f), true},
      {"waiting real time", engine::waitRealtime(0.05f), true},
      {"waiting for a condition", engine::until([] { return true; }), true},
      {"waiting for the frame's end", engine::endOfFrame(), true},
      {"a free routine on the component", engine::nextFrame(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& object = engine().createObject("Pulser");
    Pulser& pulser = object.addComponent<Pulser>();
    int resumed = 0;
    // Started by the host, as a manager starts the vibration's pattern.
    host.startRoutine(c.member ? pulser.pulse(c.between, &resumed) : pulseOn(pulser, c.between, &resumed));
    frames(3, 0.05f);
    // Without a first resumption the checks below would pass for a routine that never ran at all.
    ASSERT_GT(resumed, 0) << "it runs before its component goes";

    engine().destroy(object);
    frame(0.05f);
    const int resumedAtDestruction = resumed;
    frames(5, 0.05f);

    EXPECT_EQ(resumed, resumedAtDestruction) << "resumed after its component was gone";
    EXPECT_EQ(engine().routines().size(), 0u);
  }
}

// The reverse of the test above: here the starter is destroyed and the component whose member is
// running stays.
TEST_F(RoutineTest, AnotherComponentsRoutineGoesOnWhenTheComponentThatStartedItGoes) {
  Pulser& pulser = engine().createObject("Pulser").addComponent<Pulser>();
  engine::SceneObject& starterObject = engine().createObject("Starter");
  auto& starter = starterObject.addComponent<Scripted>();
  int resumed = 0;
  starter.startRoutine(pulser.pulse(engine::nextFrame(), &resumed));
  frame();
  engine().destroy(starterObject);
  frame();
  const int resumedAtDestruction = resumed;

  frames(4);

  EXPECT_EQ(resumed, resumedAtDestruction + 4) << "the routine belongs to the component it is a member of";
  // Each round counts a pulse before its wait and a resumption after it, so a suspended routine is
  // one pulse ahead.
  EXPECT_EQ(pulser.pulses, resumed + 1);
}

TEST_F(RoutineTest, AnErrorInARoutineIsReportedAndEndsIt) {
  for (int failAt : {1, 3}) {
    SCOPED_TRACE("fails at step " + std::to_string(failAt));
    crashes.clear();
    logLines.clear();
    // The host is shared by both rounds, so its updates are counted from here.
    const int hostUpdates = host.updates;
    int steps = 0;
    host.startRoutine(failAtStep(failAt, &steps));

    frames(6);

    const std::string what = "routine failed at step " + std::to_string(failAt);
    EXPECT_EQ(steps, failAt);
    // The report carries the type of the component that started the routine, and there is exactly
    // one, however many frames follow.
    EXPECT_EQ(crashes, (std::vector<std::pair<std::string, std::string>>{{"Scripted", what}}));
    EXPECT_EQ(logLines, std::vector<std::string>{"Scripted - Exception: " + what});
    EXPECT_EQ(engine().routines().size(), 0u);
    EXPECT_EQ(host.updates, hostUpdates + 6) << "its component goes on";
  }
}

}  // namespace
}  // namespace enginetest
