#pragma once
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/CrashReports.h"
#include "platform/Audio.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/Environment.h"
#include "platform/GameServices.h"
#include "platform/Haptics.h"
#include "platform/HttpClient.h"
#include "platform/Messaging.h"
#include "platform/RemoteConfig.h"
#include "platform/Notifications.h"
#include "platform/Picture.h"
#include "platform/Reachability.h"
#include "platform/Video.h"
#include "platform/ShareSheet.h"

namespace game {

struct SessionOptions {
  std::filesystem::path resources;
  std::shared_ptr<engine::Store> store;  // in memory when not given
  // The platform services: a recording double of each when not given, so nothing leaves
  // the process unless the front end hands in the real ones. Sound and rumble are silent
  // instead, keeping nothing however long the game runs; tests hand in recording ones.
  std::shared_ptr<platform::AudioDevice> audio;
  std::shared_ptr<platform::Haptics> haptics;
  std::shared_ptr<platform::Analytics> analytics;
  std::shared_ptr<platform::Browser> browser;
  std::shared_ptr<platform::Reachability> reachability;
  std::shared_ptr<platform::Notifications> notifications;
  std::shared_ptr<platform::VideoService> video;
  // Web requests; a recording client that sends nothing when not given.
  std::shared_ptr<platform::HttpClient> http;
  std::shared_ptr<platform::GameServices> gameServices;
  std::shared_ptr<platform::ShareSheet> shareSheet;
  std::shared_ptr<platform::Clipboard> clipboard;
  // The front end's off-screen camera renderer; it needs the engine, so it may also be
  // provided once the session exists.
  std::shared_ptr<platform::CameraCapture> cameraCapture;
  // Remote configuration: over `http` from configUrl, or from the build settings' address
  // when configUrl is empty; a fetch without either address fails.
  std::shared_ptr<platform::RemoteConfig> remoteConfig;
  std::string configUrl;
  // Ads: the house-ad service of the build settings when houseAds is set, else as given or
  // a recording double.
  std::shared_ptr<platform::AdsService> ads;
  bool houseAds = false;
  // With a data folder, messages come from its inbox/ and crash reports go into it;
  // otherwise recording doubles take both.
  std::filesystem::path dataDir;
  std::shared_ptr<platform::Messaging> messaging;
  std::shared_ptr<platform::CrashReporter> crashReporter;
  // Which platform the game plays the part of (--platform), and the screen's density.
  platform::Platform platform = platform::Platform::Android;
  float screenDpi = 160.f;
  bool debug = false;
  bool log = false;                                   // log lines to stderr
  std::function<void(const std::string&)> onProblem;  // told of every problem (engine::Log::problem)
  std::function<void(engine::Registry&)> extraTypes;  // more component classes, for tests
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// One running game: the engine with the game's registry and services, the persistent
// services object, and the current scene.
class GameSession {
 public:
  explicit GameSession(SessionOptions options);

  // The app as it starts on a device: the launch scene, whose services object becomes the
  // persistent one, then the menu and the boot. In place of the ready-made services object,
  // so it comes before anything else; false when the launch scene cannot be loaded.
  bool launch();
  // Loads the game scene afresh; level 0 plays the stored progress, any other number that level.
  bool startRound(int level = 0);
  void frame(float dt);
  engine::Engine& engine() { return *engine_; }
  // The persistent services object: the launch scene's after a launch, otherwise a ready-made one.
  engine::SceneObject& servicesObject();
  // The game's own leaderboard screen, for a game service that has none.
  void openLeaderboardScreen();

 private:
  void provideServices(const SessionOptions& options);
  void provideOnlineServices(const SessionOptions& options);
  void sizeAnalyticsFile(platform::FileAnalytics& analytics);

  std::unique_ptr<engine::Engine> engine_;
  engine::Ref<engine::SceneObject> services_;
  bool debug_ = false;
  bool log_ = false;
  bool launched_ = false;
};

}  // namespace game
