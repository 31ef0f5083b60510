/*
 * Builds the engine with the game's registry and platform services, then runs it along one of two
 * paths. With launch(), the splash scene brings the persistent services object; without it,
 * frame() or startRound() creates one from a template on first need. launched_ records which path
 * is in use and services_ refers to the object of that path. The platform services are settled
 * once, in the constructor, from the options or from defaults, and some are wired back to the
 * session so that they can open screens inside the game.
 */
#include "session/GameSession.h"

#include "session/GameTypes.h"
#include "state/PWDDOL.h"
#include "state/PWPreferences.h"
#include "state/ResourceRoot.h"
#include "state/BuildSettings.h"

#include <nlohmann/json.hpp>
#include "platform/HouseAds.h"
#include "feedback/PWAudioManager.h"
#include "flow/PWLevelManager.h"
#include "platform/LocalGameServices.h"
#include "services/PWLeaderboardScreen.h"
#include "services/PWShareNotice.h"

namespace game {

namespace {

// Keeps a service that was handed in and otherwise creates the recording double. The caller names
// both types, because Recording cannot be deduced from the argument.
template <class I, class Recording>
std::shared_ptr<I> orRecording(const std::shared_ptr<I>& given) {
  return given ? given : std::make_shared<Recording>();
}

}  // namespace

// The store, the problem handler and debug and log are taken from the options first;
// provideServices then reads only fields that have not been moved from. It must come last, since
// it needs the engine for its services, its log and the build settings.
GameSession::GameSession(SessionOptions options) : debug_(options.debug), log_(options.log) {
  engine::EngineConfig config;
  config.resourceRoot = options.resources.empty() ? findResourceRoot() : options.resources;
  config.registry = makeRegistry(options.extraTypes);
  config.store = std::move(options.store);
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  engine_ = std::make_unique<engine::Engine>(std::move(config));
  engine_->log().outputEnabled = options.log;
  engine_->log().onProblem = std::move(options.onProblem);
  provideServices(options);
}

// Rounds started without a launch use a ready-made services object. It is made the first
// time it is needed, so a launch, which brings its own, never loads it.
engine::SceneObject& GameSession::servicesObject() {
  // services_ is a reference that can expire, so it is tested on each call. Without a launch, an
  // object that has gone is created again.
  if (services_) return *services_;
  // After a launch the services object comes from the splash scene alone. Creating one from the
  // template here would quietly replace the launched one with fresh state, so this throws instead.
  if (launched_) throw engine::Error("the launch scene's services object is gone");
  services_ = engine_->instantiate("PW/App/Services");
  if (!services_) {
    // The resources may know why the template failed; their reason is preferred to the plain
    // "missing" text.
    const std::string why = engine_->resources().problemWith("PW/App/Services");
    throw engine::Error(why.empty() ? "the services object PW/App/Services is missing" : why);
  }
  // Marked persistent so that the object outlives scene changes such as the load of PWCore in
  // startRound().
  engine_->markPersistent(*services_);
  if (auto* prefs = services_->getComponent<PWPreferences>()) prefs->DEBUG_MODE = debug_;
  if (auto* audio = services_->getComponent<PWAudioManager>()) audio->Setup();
  return *services_;
}

// Advances the game by dt and throws engine::LoadError once a requested scene has failed to load,
// so the caller must be ready to end the session.
void GameSession::frame(float dt) {
  if (!launched_) servicesObject();
  engine_->frame(dt);
  // A scene the game asked for is broken: nothing can go on as the game meant to.
  if (const std::string& scene = engine_->failedScene(); !scene.empty()) {
    const std::string why = engine_->resources().problemWith("Scenes/" + scene);
    throw engine::LoadError(why.empty() ? "the scene " + scene + " cannot be loaded" : why);
  }
}

void GameSession::provideServices(const SessionOptions& options) {
  auto& services = engine_->services();
  // Without a sound device the game is silent; only tests hand in a recording one.
  services.provide<platform::AudioDevice>(options.audio ? options.audio : std::make_shared<platform::SilentAudio>());
  services.provide<platform::Haptics>(options.haptics ? options.haptics : std::make_shared<platform::SilentHaptics>());
  auto analytics = orRecording<platform::Analytics, platform::RecordingAnalytics>(options.analytics);
  // Only the file-backed analytics has a size limit to configure; for other kinds the cast gives
  // null and the step is skipped.
  if (auto file = std::dynamic_pointer_cast<platform::FileAnalytics>(analytics)) sizeAnalyticsFile(*file);
  services.provide<platform::Analytics>(analytics);
  services.provide<platform::Browser>(orRecording<platform::Browser, platform::RecordingBrowser>(options.browser));
  services.provide<platform::Reachability>(
      orRecording<platform::Reachability, platform::RecordingReachability>(options.reachability));
  services.provide<platform::Notifications>(
      orRecording<platform::Notifications, platform::RecordingNotifications>(options.notifications));
  services.provide<platform::HttpClient>(orRecording<platform::HttpClient, platform::RecordingHttpClient>(options.http));
  services.provide<platform::VideoService>(orRecording<platform::VideoService, platform::RecordingVideo>(options.video));
  auto boards = orRecording<platform::GameServices, platform::RecordingGameServices>(options.gameServices);
  // The local game service gets a way to open the game's own leaderboard screen. The callback
  // captures this, so the session must stay alive and at the same address for as long as the
  // service can call it.
  if (auto local = std::dynamic_pointer_cast<platform::LocalGameServices>(boards))
    local->setScreenOpener([this] { openLeaderboardScreen(); });
  services.provide<platform::GameServices>(boards);
  auto sheet = orRecording<platform::ShareSheet, platform::RecordingShareSheet>(options.shareSheet);
  // The folder share sheet reports through a notice inside the game. Its dismissed callback is
  // passed on to PWShareNotice::Show, which runs it even when the notice cannot be opened. Like
  // the opener above, the lambda depends on this session staying in place.
  if (auto folder = std::dynamic_pointer_cast<platform::FolderShareSheet>(sheet))
    folder->setNotice([this](const std::string& message, std::function<void()> dismissed) {
      PWShareNotice::Show(*engine_, message, std::move(dismissed));
    });
  services.provide<platform::ShareSheet>(sheet);
  services.provide<platform::Clipboard>(
      orRecording<platform::Clipboard, platform::RecordingClipboard>(options.clipboard));
  services.provide<platform::CameraCapture>(
      orRecording<platform::CameraCapture, platform::RecordingCameraCapture>(options.cameraCapture));
  services.provide<platform::Environment>(std::make_shared<platform::Environment>(options.platform, options.screenDpi));
  provideOnlineServices(options);
}

// Provides remote configuration, ads, messaging and crash reporting. For each, a service handed in
// wins; otherwise one is built from the options or the build settings, and for the last three a
// recording double is the final fallback.
void GameSession::provideOnlineServices(const SessionOptions& options) {
  auto& services = engine_->services();
  // Carries the engine's two posters, immediate and delayed, to the services built below.
  const platform::MainThread main{engine_->poster(), engine_->delayedPoster()};
  auto http = options.http ? options.http : std::make_shared<platform::RecordingHttpClient>();
  std::string address = options.configUrl;
  if (address.empty()) {
    const auto section = BuildSettings::section(*engine_, "PWFirebaseManager");
    // value() returns "" when the key is absent but throws when the entry has another type, such
    // as a number. The address then stays empty, and the session still starts.
    try {
      address = section.value("remoteConfigURL", "");
    } catch (const std::exception&) {
      engine_->log().write("GameSession", "the remote configuration address in the build settings is not a text");
    }
  }
  services.provide<platform::RemoteConfig>(options.remoteConfig
                                               ? options.remoteConfig
                                               : std::make_shared<platform::HttpRemoteConfig>(http, address, main));
  std::shared_ptr<platform::AdsService> ads = options.ads;
  // houseAds counts only when no ads service was handed in. Bad settings are logged one by one and
  // do not stop the house ads from being created.
  if (!ads && options.houseAds) {
    std::vector<std::string> problems;
    const auto settings = platform::readHouseAdSettings(BuildSettings::section(*engine_, "HouseAds"), problems);
    for (const auto& p : problems) engine_->log().write("GameSession", "the house ads in the build settings: " + p);
    ads = std::make_shared<platform::HouseAds>(settings, main);
  }
  services.provide<platform::AdsService>(ads ? ads : std::make_shared<platform::RecordingAds>());
  std::shared_ptr<platform::Messaging> messaging = options.messaging;
  // With no data folder there is no inbox to read, so the recording double is used. Crash reports
  // below follow the same rule.
  if (!messaging && !options.dataDir.empty()) messaging = std::make_shared<platform::InboxMessaging>(options.dataDir, main);
  services.provide<platform::Messaging>(messaging ? messaging : std::make_shared<platform::RecordingMessaging>(main));
  std::shared_ptr<platform::CrashReporter> crashes = options.crashReporter;
  if (!crashes && !options.dataDir.empty()) crashes = std::make_shared<platform::FileCrashReporter>(options.dataDir);
  if (!crashes) crashes = std::make_shared<platform::RecordingCrashReporter>();
  services.provide<platform::CrashReporter>(crashes);
  // The hook captures the shared pointer by value, which keeps the reporter alive as long as the
  // engine holds the hook.
  engine_->crashReporter = [crashes](const std::string& source, const std::string& what) { crashes->report(source, what); };
}

// The build settings' "Analytics" section may set the size at which the events file is moved aside.
void GameSession::sizeAnalyticsFile(platform::FileAnalytics& analytics) {
  const auto section = BuildSettings::section(*engine_, "Analytics");
  const auto size = section.find("rotateAtBytes");
  if (size == section.end()) return;
  // The JSON parser stores whole numbers from 0 up as unsigned, so 500000 is accepted, while -1,
  // 1.5 and "500000" are refused by type and 0 by the second test. A refused value leaves the
  // current limit in place and logs it.
  if (size->is_number_unsigned() && size->get<std::uintmax_t>() > 0)
    analytics.setRotateAtBytes(size->get<std::uintmax_t>());
  else
    engine_->log().write("GameSession", "Analytics.rotateAtBytes in the build settings is not a whole number above 0; the events file "
                                        "moves aside at " + std::to_string(analytics.rotateAtBytes()) + " bytes");
}

void GameSession::openLeaderboardScreen() {
  // One screen at a time: a second press while it is open changes nothing.
  if (!engine_->findWithTag(PWLeaderboardScreen::kTag)) engine_->instantiate(PWLeaderboardScreen::kTemplate);
}

bool GameSession::launch() {
  if (launched_) return false;
  // Set before the scene loads, so a failed launch cannot be tried again on this session: a second
  // call returns false at once. It also stops frame() from creating the ready-made object.
  launched_ = true;
  // A ready-made services object made before the launch steps aside: hidden from every search
  // at once, gone at the end of the first frame.
  if (auto* ready = services_.lock()) {
    ready->setActive(false);
    engine_->destroy(*ready);
  }
  if (!engine_->loadSceneNow("PWSplash")) {
    engine_->log().problem("GameSession", "the launch scene Scenes/PWSplash cannot be loaded");
    return false;
  }
  // The PWDDOL component marks the object that carries the services in the splash scene.
  auto ddol = engine_->find<PWDDOL>();
  if (!ddol) {
    engine_->log().problem("GameSession", "the launch scene has no services object (no PWDDOL)");
    return false;
  }
  // From here on servicesObject() returns the launched object. The debug flag is applied again
  // below because this object has its own PWPreferences.
  services_ = ddol->object().ref();
  // The app silences the platform's log at launch; a developer's --log still wins.
  engine_->log().outputEnabled = log_;
  if (auto* prefs = services_->getComponent<PWPreferences>()) prefs->DEBUG_MODE = debug_;
  return true;
}

// The services object is made before the scene loads, so that it is there when the scene's
// components look for it. Returns false when PWCore cannot be loaded.
bool GameSession::startRound(int level) {
  if (!launched_) servicesObject();
  if (!engine_->loadSceneNow("PWCore")) return false;
  // Set after the load, because the level manager is found in the engine only then. startRound(7)
  // sets CurrentLSet to 7, while 0 leaves the value alone.
  if (level != 0)
    if (auto levels = engine_->find<PWLevelManager>()) levels->CurrentLSet = level;
  return true;
}

}  // namespace game
