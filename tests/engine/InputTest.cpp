/*
 * Drives input state through scripted frames and compares what each frame can read with an
 * expected text. A scenario is a list of steps; play() feeds a step's events, begins a frame and
 * reads the result, keeping one Input throughout so that a press or a postponed release carries
 * into later steps. Touches and keys share this runner and differ only in the reader that turns
 * the state into text. The last test runs a whole engine instead and checks that components
 * updated at different points of a frame read the same touches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"

namespace enginetest {
namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  // Reached only by a value outside the five cases; "?" matches no expected text, so such a touch
  // fails its comparison.
  return "?";
}

// "finger phase x,y" per touch, "; " between them; "" with no touch.
std::string touches(const Input& input) {
  std::string out;
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& t = input.touch(i);
    if (!out.empty()) out += "; ";
    // The cast to int drops any fraction, so expected texts hold whole coordinates.
    out += std::to_string(t.fingerId) + " " + phaseName(t.phase) + " " + std::to_string(int(t.position.x)) + "," +
           std::to_string(int(t.position.y));
  }
  return out;
}

// "down held up" for the keys that are set.
std::string keyState(const Input& input, Key k) {
  std::string out;
  // Only the first entry spells out std::pair; the loop takes the element type from it, and the
  // bare braces after it convert to that type.
  for (auto [on, word] : {std::pair{input.keyDown(k), "down"}, {input.key(k), "held"}, {input.keyUp(k), "up"}})
    if (on) out += out.empty() ? word : std::string(" ") + word;
  return out;
}

struct Step {
  std::function<void(Input&)> feed;  // events arriving before the frame
  std::string seen;                  // what the frame reads
};
struct Scenario {
  std::string name;
  std::vector<Step> steps;
};

// A step without events still begins a frame, which is what turns Began into Stationary or lets a
// postponed release appear.
void nothing(Input&) {}
auto press(int finger, float x, float y) {
  // Captures by value, because the closure is stored in a Step and runs long after these
  // parameters are gone.
  return [=](Input& in) { in.pressTouch(finger, {x, y}); };
}
auto all(std::vector<std::function<void(Input&)>> feeds) {
  // The copied list keeps its order, and all of it reaches the input before the one beginFrame()
  // that follows the step.
  return [=](Input& in) {
    for (auto& f : feeds) f(in);
  };
}
auto move(int finger, float x, float y) {
  return [=](Input& in) { in.moveTouch(finger, {x, y}); };
}
auto release(int finger, bool canceled = false) {
  return [=](Input& in) { in.releaseTouch(finger, canceled); };
}

// Takes the reader as a parameter so that touch and key scenarios can share the loop. Each
// scenario starts with a fresh Input, so nothing leaks from one to the next.
void play(const Scenario& s, const std::function<std::string(const Input&)>& read) {
  SCOPED_TRACE(s.name);
  Input input;
  for (size_t i = 0; i < s.steps.size(); ++i) {
    // Events must go in before beginFrame(), since the expected texts describe what that frame
    // makes of them. The frame number in the failure message counts from 1.
    s.steps[i].feed(input);
    input.beginFrame();
    EXPECT_EQ(read(input), s.steps[i].seen) << "frame " << i + 1;
  }
}

TEST(InputTest, TouchesGoThroughTheirPhasesOneFrameAtATime) {
  const std::vector<Scenario> scenarios = {
      {"held, moved and released",
       {{press(0, 10, 20), "0 Began 10,20"},
        {nothing, "0 Stationary 10,20"},
        {move(0, 15, 25), "0 Moved 15,25"},
        {nothing, "0 Stationary 15,25"},
        {release(0), "0 Ended 15,25"},
        {nothing, ""}}},
      {"pressed and released within one frame",
       {{all({press(0, 10, 20), release(0)}), "0 Began 10,20"}, {nothing, "0 Ended 10,20"}, {nothing, ""}}},
      {"moved in the frame it began",
       {{all({press(0, 10, 20), move(0, 30, 40)}), "0 Began 30,40"}, {nothing, "0 Stationary 30,40"}}},
      {"canceled", {{press(0, 10, 20), "0 Began 10,20"}, {release(0, true), "0 Canceled 10,20"}, {nothing, ""}}},
      {"two fingers",
       {{press(0, 10, 20), "0 Began 10,20"},
        {all({press(1, 50, 60), move(0, 11, 21)}), "0 Moved 11,21; 1 Began 50,60"},
        {release(0), "0 Ended 11,21; 1 Stationary 50,60"},
        {nothing, "1 Stationary 50,60"},
        {release(1), "1 Ended 50,60"},
        {nothing, ""}}},
      // A slow frame can hold two quick taps of one finger; neither may be lost.
      {"two taps within one frame",
       {{all({press(0, 10, 20), release(0), press(0, 50, 60), release(0)}), "0 Began 10,20"},
        {nothing, "0 Ended 10,20"},
        {nothing, "0 Began 50,60"},
        {nothing, "0 Ended 50,60"},
        {nothing, ""}}},
      {"a tap in each of two frames",
       {{all({press(0, 10, 20), release(0)}), "0 Began 10,20"},
        {all({press(0, 50, 60), release(0)}), "0 Ended 10,20"},
        {nothing, "0 Began 50,60"},
        {nothing, "0 Ended 50,60"},
        {nothing, ""}}},
      {"events for a finger that is not down", {{all({move(3, 1, 1), release(3)}), ""}, {nothing, ""}}},
  };
  for (const Scenario& s : scenarios) play(s, touches);
}

TEST(InputTest, TheSpaceKeyReportsItsPressAndReleaseOnceEach) {
  auto pressSpace = [](Input& in) { in.pressKey(Key::Space); };
  auto releaseSpace = [](Input& in) { in.releaseKey(Key::Space); };
  auto tap = all({pressSpace, releaseSpace});
  // A release in the same frame as its press is reported one frame later. With a tap in each of
  // two frames, the second frame therefore reads "down held up": the first tap's release together
  // with the second tap's press. The second release follows alone as "up".
  const std::vector<Scenario> scenarios = {
      {"held over frames",
       {{pressSpace, "down held"}, {nothing, "held"}, {nothing, "held"}, {releaseSpace, "up"}, {nothing, ""}}},
      {"pressed and released within one frame", {{tap, "down held"}, {nothing, "up"}, {nothing, ""}}},
      {"a tap in each of two frames", {{tap, "down held"}, {tap, "down held up"}, {nothing, "up"}, {nothing, ""}}},
      {"repeated presses while held", {{pressSpace, "down held"}, {pressSpace, "held"}, {releaseSpace, "up"}}},
      {"a release without a press", {{releaseSpace, ""}, {nothing, ""}}},
      {"another key", {{[](Input& in) { in.pressKey(Key::P); }, ""}, {nothing, ""}}},
  };
  for (const Scenario& s : scenarios) play(s, [](const Input& in) { return keyState(in, Key::Space); });
}

using EngineInputTest = EngineFixture;

TEST_F(EngineInputTest, EveryComponentOfAFrameSeesTheSameInput) {
  // The first reader runs before the writer and the second after it, within each frame.
  std::vector<int> firstSaw, secondSaw;
  auto& first = engine().createObject("First").addComponent<Scripted>();
  auto& writer = engine().createObject("Writer").addComponent<Scripted>();
  auto& second = engine().createObject("Second").addComponent<Scripted>();
  // The callbacks capture locals by reference, so the frames they record must run inside this test
  // body.
  first.onUpdate = [&] { firstSaw.push_back(engine().input().touchCount()); };
  second.onUpdate = [&] { secondSaw.push_back(engine().input().touchCount()); };
  writer.onUpdate = [&] {
    if (writer.updates == 1) engine().input().pressTouch(0, {1, 1});
  };
  // A press made in this hook counts in the frame about to run, whereas the writer's press in its
  // update waits for the next one.
  engine().beforeFrame = [&] {
    if (engine().time().frameCount == 3) engine().input().pressTouch(1, {2, 2});
  };

  frames(3);

  // Reading 1 is 0 although the writer pressed during that frame, reading 2 counts that press, and
  // reading 3 adds the one from the hook.
  EXPECT_EQ(firstSaw, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(secondSaw, firstSaw);
}

}  // namespace
}  // namespace enginetest
