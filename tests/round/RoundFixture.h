/*
 * Builds small levels in memory and plays them in a real game session, one fixed time step at a
 * time. A TestLevel turns into JSON, startLevel writes it into the temporary resources, and
 * startStoredLevel opens a new session on them and runs the round's first frame. After that a test
 * drives the game with frame, tap and runUntil and looks its objects up through the engine. The
 * store, audio and haptics belong to the fixture, so what one session stores is there for the next
 * one in the same test.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "session/GameSession.h"
#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "round/RotateAroundCirc.h"
#include "support/TempResources.h"

// A level for a test: a ring at (0, 2.25, 0), the queue running away from it along -z.
struct TestLevel {
  int bits = 3;
  float radius = 1.2f;
  float speed = 60.f;
  bool goLeft = false;
  bool dirChange = false;
  bool speedChange = false;
  float speedChangeValue = 0.f;
  struct RingBit {
    float angle;  // degrees from the entry point, in the ring's turning direction
    float speed;
    bool goLeft;
  };
  std::vector<RingBit> ringBits;
  std::string bitTemplate = "PW/PWCore/Bit_Fab";

  nlohmann::json toJson() const {
    nlohmann::json children = nlohmann::json::array();
    children.push_back({{"id", "centre"}, {"name", "CircCentre"}, {"tag", "CircCentreRef"}, {"position", {0, 2.25, 0}}});
    // Half a unit outside the ring on the -z side: radius 1.2 puts it at z = -1.7.
    children.push_back({{"id", "queueStart"}, {"name", "QueueStart"}, {"position", {0, 2.25, -radius - 0.5f}}});
    children.push_back({{"name", "Bits"}, {"tag", "Bits"}});
    for (const RingBit& b : ringBits) {
      // Angle 0 is the point of the ring nearest the queue, (0, 2.25, -radius); with radius 1.2,
      // 90 degrees lands on (-1.2, 2.25, 0).
      const float a = b.angle * 3.14159265f / 180.f;
      children.push_back({{"template", bitTemplate},
                          {"position", {-std::sin(a) * radius, 2.25, -std::cos(a) * radius}},
                          {"rotation", {-90, b.angle, 0}},
                          {"set",
                           {{"RotateAroundCirc",
                             {{"RotateEnabled", true},
                              {"axis", {0, 1, 0}},
                              {"radius", radius},
                              {"rotationSpeed", b.speed},
                              {"GoLeft", b.goLeft}}}}}});
    }
    // The refs below must match the ids given to the children above. The extra braces round the
    // BitHelper make "components" an array of one object; without them it would be a plain object.
    return {{"name", "TestLevel"},
            {"components",
             {{{"type", "BitHelper"},
               {"bitsInQueue", bits},
               {"bitRadius", radius},
               {"bitSpinSpeed", speed},
               {"GoLeft", goLeft},
               {"DirChangeOnTap", dirChange},
               {"SpeedChangeOnTap", speedChange},
               {"SpeedChangeOnTapValue", speedChangeValue},
               {"queueStartObj", {{"ref", "queueStart"}}},
               {"target", {{"ref", "centre"}}},
               {"BaseColor", "PW/Materials/BarBase"},
               {"FailColor", "PW/Materials/BarFail"},
               {"PassColor", "PW/Materials/BarPass"}}}},
            {"children", children}};
  }
};

// A game session on a private copy of the resources, with an in-memory store.
class RoundFixture : public ::testing::Test {
 protected:
  // Names the written level file and is the number the round is started with, so both must use it.
  static constexpr int kLevel = 900;

  void startLevel(const TestLevel& level, float fps = 60.f) {
    resources.writeJson("PW/PWPrefabs/Levels/PWBITSL" + std::to_string(kLevel), level.toJson());
    startStoredLevel(kLevel, fps);
  }
  void startStoredLevel(int levelNumber, float fps = 60.f) {
    // Set before the first frame() below, which steps by it.
    dt = 1.f / fps;
    game::SessionOptions options;
    options.resources = resources.root();
    options.store = store;
    options.audio = audio;
    options.haptics = haptics;
    options.extraTypes = extraTypes;
    // The new session is built before the old one is destroyed; pointers taken from the old one
    // are dead after this line.
    session = std::make_unique<game::GameSession>(options);
    captureEngineOutput();
    // A failed ASSERT leaves only this function, and the calling test runs on.
    ASSERT_TRUE(session->startRound(levelNumber));
    frame();  // the round starts
    ASSERT_NE(round(), nullptr) << "the level has no round";
  }
  // The session's log lines and crash reports, from before its first frame.
  void captureEngineOutput() {
    session->engine().log().capture = &logLines;
    session->engine().crashReporter = [this](const std::string& cls, const std::string& what) {
      crashReports.emplace_back(cls, what);
    };
  }
  void frame() { session->frame(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until the condition holds; false when it does not within maxSeconds.
  bool runUntil(const std::function<bool()>& condition, float maxSeconds = 10.f) {
    // Checks before each frame, so a condition that already holds costs no frame; the check after
    // the loop sees the last frame's effect.
    for (float t = 0; t < maxSeconds; t += dt) {
      if (condition()) return true;
      frame();
    }
    return condition();
  }
  void tap() {
    // The key press is acted on in the frame that follows, so each tap also moves the game on by
    // dt.
    session->engine().input().tapKey(engine::Key::Space);
    frame();
  }

  game::BitHelper* round() { return session->engine().find<game::BitHelper>().lock(); }
  game::PWGameManager* gm() { return session->engine().find<game::PWGameManager>().lock(); }
  static game::RotateAroundCirc& orbit(const engine::Ref<engine::SceneObject>& bit) {
    return *bit->getComponent<game::RotateAroundCirc>();
  }
  // Keeps the orbiting bits that are neither queued nor in bitCircArray, which leaves those the
  // level placed on the ring. Needs a running round, as round() is dereferenced unchecked.
  std::vector<game::RotateAroundCirc*> ringBits() {
    std::vector<game::RotateAroundCirc*> result;
    for (auto* o : session->engine().findAll<game::RotateAroundCirc>())
      if (!round()->inQueue(o->object()) && std::none_of(round()->bitCircArray.begin(), round()->bitCircArray.end(),
                                                          [&](auto& r) { return r.lock() == &o->object(); }))
        result.push_back(o);
    return result;
  }

  testsupport::TempResources resources;
  std::shared_ptr<engine::Store> store = engine::Store::inMemory();
  std::shared_ptr<platform::RecordingAudio> audio = std::make_shared<platform::RecordingAudio>();
  std::shared_ptr<platform::RecordingHaptics> haptics = std::make_shared<platform::RecordingHaptics>();
  // Handed over when a session starts, so set it before startLevel or startStoredLevel.
  std::function<void(engine::Registry&)> extraTypes;
  // Declared before the session, so they outlive the engine that writes into them as it closes.
  std::vector<std::string> logLines;
  std::vector<std::pair<std::string, std::string>> crashReports;
  std::unique_ptr<game::GameSession> session;
  float dt = 1.f / 60.f;
};
