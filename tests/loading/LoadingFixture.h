/*
 * Gives the loading tests a game session that advances when a test steps it, mostly in frames of a
 * sixtieth of a second. SetUp hands the session its own resources, a recording video service and
 * the counter's type, and runs one frame before it attaches the counter to the services object.
 * Tests then start a load, step frames until a condition holds, and read the outcome from the
 * engine, the banner counts and the captured log lines.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/store/Store.h"
#include "loading/PWLoading.h"
#include "platform/Video.h"
#include "session/GameSession.h"
#include "support/TempResources.h"

namespace loadingtests {

// Counts the banner calls the loader and the video view make on the ads component.
class BannerCounter : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<BannerCounter>& t) {
    t.method("ShowBanner", &BannerCounter::ShowBanner).method("HideBanner", &BannerCounter::HideBanner);
  }
  void ShowBanner() { ++shown; }
  void HideBanner() { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

// The ready-made services object with its loader, recording video, a private resources copy.
class LoadingFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  void SetUp() override {
    game::SessionOptions o;
    o.resources = resources.root();
    o.video = video;
    // The counter is registered under the ads component's name.
    o.extraTypes = [](engine::Registry& r) { r.add<BannerCounter>("PWGoogleAdManager"); };
    o.debug = true;
    session = std::make_unique<game::GameSession>(o);
    session->engine().log().capture = &logLines;
    session->frame(kFrame);
    banner = &session->servicesObject().addComponent<BannerCounter>();
  }
  engine::Engine& engine() { return session->engine(); }
  // Takes for granted that a loader exists; there is no check for a missing one.
  game::PWLoading& loader() { return *engine().find<game::PWLoading>().lock(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) session->frame(kFrame);
  }
  // Seconds are game time, so 2 s is about 120 frames. The condition is asked before each frame
  // and once more at the end, so one met by the last frame still counts.
  bool runUntil(const std::function<bool()>& condition, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (condition()) return true;
      session->frame(kFrame);
    }
    return condition();
  }
  // As runUntil, with a real millisecond between frames for work on other threads.
  bool runUntilDecoded(const std::function<bool()>& condition, float seconds) {
    return runUntil([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return condition();
    }, seconds);
  }
  int completedLoads() const {
    int n = 0;
    for (auto& line : logLines) n += line == "PWLoading - LoadingAsyncOperation Completed";
    return n;
  }

  // Members are destroyed from the bottom up, so the session goes before the log lines it writes
  // to.
  std::vector<std::string> logLines;
  testsupport::TempResources resources;
  std::shared_ptr<platform::RecordingVideo> video = std::make_shared<platform::RecordingVideo>();
  std::unique_ptr<game::GameSession> session;
  BannerCounter* banner = nullptr;
};

}  // namespace loadingtests
