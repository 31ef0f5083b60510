/*
 * Builds the engine from the session's options, gives it audio and haptics, and loads the game
 * scene for each round. The constructor does the lasting set-up once; startRound can then be
 * called repeatedly on the same engine, with frame() moving the round on.
 */
#include "app/GameSession.h"

#include "app/GameTypes.h"
#include "app/PWPreferences.h"
#include "feedback/PWAudioManager.h"
#include "flow/PWLevelManager.h"

namespace game {

GameSession::GameSession(SessionOptions options) {
  engine::EngineConfig config;
  config.resourceRoot = options.resources.empty() ? engine::findResourceRoot() : options.resources;
  config.registry = makeRegistry(options.extraTypes);
  config.store = std::move(options.store);
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  engine_ = std::make_unique<engine::Engine>(std::move(config));
  engine_->log().outputEnabled = options.log;
  auto& services = engine_->services();
  // Both are provided before the services object is made, so its components can already find them.
  services.provide<platform::AudioDevice>(options.audio ? options.audio : std::make_shared<platform::RecordingAudio>());
  services.provide<platform::Haptics>(options.haptics ? options.haptics : std::make_shared<platform::RecordingHaptics>());

  services_ = engine_->instantiate("PW/App/Services");
  if (!services_) throw engine::Error("the services object PW/App/Services is missing");
  engine_->markPersistent(*services_);
  if (auto* prefs = services_->getComponent<PWPreferences>()) prefs->DEBUG_MODE = options.debug;
  if (auto* audio = services_->getComponent<PWAudioManager>()) audio->Setup();
}

bool GameSession::startRound(int level) {
  if (!engine_->loadSceneNow("PWCore")) return false;
  // With 900, CurrentLSet becomes 900; with 0 it is left alone. A missing manager is passed over
  // and the result is still true.
  if (level != 0)
    if (auto levels = engine_->find<PWLevelManager>()) levels->CurrentLSet = level;
  return true;
}

}  // namespace game
