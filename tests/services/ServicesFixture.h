/*
 * Runs a game session on an in-memory store, with recorders in place of the share sheet, the
 * camera capture and the game services. A test changes the store, the platform or the recorders
 * first and then calls start, which passes them to the session and plays one frame. From then on
 * frame moves the game by a sixtieth of a second, the accessors look objects up in the engine, and
 * the recorders show what the game asked the platform for.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "platform/GameServices.h"
#include "platform/Picture.h"
#include "platform/ShareSheet.h"
#include "services/PWGooglePlayServices.h"
#include "services/PWShareApp.h"
#include "session/GameSession.h"
#include "state/PWConfig.h"
#include "support/SceneSearch.h"

// The stored level of the real game (level 1 on a fresh store), its services object carrying the leaderboard component as the
// launch leaves it, with recording platform services the test can reach.
class ServicesFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  // May be called again in one test: the new session replaces the old one, while the store, the
  // recorders and logLines keep what they hold. Log lines are captured only from after the
  // session's construction.
  void start() {
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.store = store;
    options.platform = platform;
    options.gameServices = boards;
    options.shareSheet = sheet;
    options.cameraCapture = camera;
    options.screenWidth = 540;
    options.screenHeight = 960;
    session = std::make_unique<game::GameSession>(options);
    session->engine().log().capture = &logLines;
    session->servicesObject().addComponent<game::PWGooglePlayServices>();
    ASSERT_TRUE(session->startRound());
    frame();
  }
  void frame() { session->frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  engine::Engine& engine() { return session->engine(); }
  template <class T>
  T* component() {
    return engine().find<T>().lock();
  }
  // Gives null when no object carries the tag, which tests use to see that an object has gone.
  // Look it up again after a frame instead of keeping the pointer.
  engine::SceneObject* tagged(const std::string& tag) { return engine().findWithTag(tag).lock(); }
  static engine::SceneObject* named(engine::SceneObject& root, const std::string& name) {
    return testsupport::objectNamed(root, name);
  }
  engine::SceneObject* named(const std::string& name) { return testsupport::objectNamed(engine(), name); }
  game::PWGameManager& gameManager() { return *component<game::PWGameManager>(); }
  const std::string& androidLink() { return component<game::PWConfig>()->shareAndroidURL; }

  std::shared_ptr<engine::Store> store = engine::Store::inMemory();
  platform::Platform platform = platform::Platform::Android;
  std::shared_ptr<platform::GameServices> boards = std::make_shared<platform::RecordingGameServices>();
  std::shared_ptr<platform::RecordingShareSheet> sheet = std::make_shared<platform::RecordingShareSheet>();
  std::shared_ptr<platform::RecordingCameraCapture> camera = std::make_shared<platform::RecordingCameraCapture>();
  std::unique_ptr<game::GameSession> session;
  std::vector<std::string> logLines;
};
