/*
 * Starts a game session whose analytics, leaderboards and ads are recorders, so a test can read
 * what the game flow reported. A test prepares the store first, then calls one of the two start
 * functions, which build a new session, hook up the services and run one frame. The recorders
 * belong to the fixture and outlive a session, so a test that starts several must clear them
 * itself.
 */
#pragma once
#include "engine/Engine.h"
#include "flow/PWLevelManager.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/GameServices.h"
#include "state/PWConfig.h"
#include "round/PWTouchManager.h"
#include "round/RoundFixture.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "services/PWGooglePlayServices.h"

// A round with the online services' components on the services object, talking to
// recording services: analytics switched on, a signed-in player, ads that always fill.
class FlowFixture : public RoundFixture {
 protected:
  void startWithServices(const TestLevel& level) {
    resources.writeJson("PW/PWPrefabs/Levels/PWBITSL" + std::to_string(kLevel), level.toJson());
    startServicesLevel(kLevel);
  }
  // Writes no level file, so a test can also ask for a level that does not exist.
  void startServicesLevel(int levelNumber) {
    dt = 1.f / 60.f;
    game::SessionOptions options;
    options.resources = resources.root();
    options.store = store;
    options.audio = audio;
    options.haptics = haptics;
    session = std::make_unique<game::GameSession>(options);
    captureEngineOutput();
    auto& e = session->engine();
    // The recorders are registered before the components are added and the round starts, so
    // reports made during the start are recorded too.
    e.services().provide<platform::Analytics>(analytics);
    e.services().provide<platform::GameServices>(boards);
    e.services().provide<platform::AdsService>(ads);
    auto& services = session->servicesObject();
    services.addComponent<game::PWFirebaseManager>().firebaseInitialized = true;
    services.addComponent<game::PWGooglePlayServices>();
    adManager = &services.addComponent<game::PWGoogleAdManager>();
    services.getComponent<game::PWConfig>()->adsSetForRelease = true;
    ASSERT_TRUE(session->startRound(levelNumber));
    frame();
  }
  bool has(const std::string& event) const {
    return std::find(analytics->events.begin(), analytics->events.end(), event) != analytics->events.end();
  }
  // Gives -1 without a level manager, which keeps that case apart from a manager that holds level
  // 0.
  int currentLevel() {
    auto levels = session->engine().find<game::PWLevelManager>();
    return levels ? levels->CurrentL : -1;
  }

  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
  // Signed in from the beginning; a test that needs a signed-out player changes this before it
  // starts the session.
  std::shared_ptr<platform::RecordingGameServices> boards = [] {
    auto b = std::make_shared<platform::RecordingGameServices>();
    b->signedIn = true;
    return b;
  }();
  std::shared_ptr<platform::RecordingAds> ads = std::make_shared<platform::RecordingAds>();
  // Null until a start function has run. It points into the current session, so each new start
  // sets it again.
  game::PWGoogleAdManager* adManager = nullptr;
};
