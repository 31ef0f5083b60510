#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "session/GameSession.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "platform/GameServices.h"
#include "platform/ShareSheet.h"
#include "support/Journal.h"
#include "support/SceneSearch.h"
#include "support/TempResources.h"

namespace testsupport {

// The app launched as on a device, on a private copy of the resources, with an in-memory
// store and recording platform services that write into one journal.
class LaunchFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  game::SessionOptions options() {
    game::SessionOptions o;
    o.resources = resources.root();
    o.store = store;
    o.audio = std::make_shared<JournalAudio>(journal);
    o.haptics = std::make_shared<JournalHaptics>(journal);
    o.analytics = std::make_shared<JournalAnalytics>(journal);
    o.browser = browser;
    o.reachability = reachability;
    o.notifications = notifications;
    o.platform = platform;
    o.shareSheet = shareSheet;
    o.video = video;
    return o;
  }
  // Launches and runs until the launch scene has handed over to the menu.
  void launch() {
    session = std::make_unique<game::GameSession>(options());
    session->engine().log().capture = &logLines;
    session->engine().services().provide<platform::GameServices>(boards);
    ASSERT_TRUE(session->launch());
    ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu"; }, 1.f)) << "the launch never reached the menu";
  }
  // Launches, lets the boot play the first round, then goes home as the game's home control
  // does: the menu of a later visit, which stays.
  void launchAndComeBackToTheMenu() {
    launch();
    ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::PWGameManager>(); }, 1.f));
    frames(2);
    component<game::PWGameManager>()->GoToHome();
    ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu"; }, 1.f));
    frames(2);  // the menu's components have started
  }
  void frame() { session->frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  bool runUntil(const std::function<bool()>& condition, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kFrame) {
      if (condition()) return true;
      frame();
    }
    return condition();
  }
  const std::string& scene() { return session->engine().sceneName(); }
  engine::Ref<engine::SceneObject> tagged(const std::string& tag) { return session->engine().findWithTag(tag); }
  // The first object of that name in the loaded scenes (or under within), active or not.
  engine::SceneObject* named(const std::string& name, engine::SceneObject* within = nullptr) {
    return within ? objectNamed(*within, name) : objectNamed(session->engine(), name);
  }
  template <class T>
  T* component() {
    return session->engine().find<T>().lock();
  }
  bool logged(const std::string& line) const {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
  }

  TempResources resources;
  std::shared_ptr<engine::Store> store = engine::Store::inMemory();
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<platform::RecordingBrowser> browser = std::make_shared<platform::RecordingBrowser>();
  std::shared_ptr<platform::RecordingReachability> reachability = std::make_shared<platform::RecordingReachability>();
  std::shared_ptr<platform::RecordingNotifications> notifications =
      std::make_shared<platform::RecordingNotifications>();
  std::shared_ptr<platform::RecordingGameServices> boards = [] {
    auto b = std::make_shared<platform::RecordingGameServices>();
    b->signedIn = true;
    return b;
  }();
  std::shared_ptr<platform::RecordingShareSheet> shareSheet = std::make_shared<platform::RecordingShareSheet>();
  platform::Platform platform = platform::Platform::Android;
  std::shared_ptr<platform::VideoService> video;  // none: the recording double
  // Declared before the session, so they outlive the engine that writes into them as it closes.
  std::vector<std::string> logLines;
  std::unique_ptr<game::GameSession> session;
};

}  // namespace testsupport
