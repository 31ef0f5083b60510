#pragma once
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"

namespace game {

struct SessionOptions {
  std::filesystem::path resources;
  std::shared_ptr<engine::Store> store;  // in memory when not given
  std::shared_ptr<platform::AudioDevice> audio;  // a recording device when not given
  std::shared_ptr<platform::Haptics> haptics;    // a recording device when not given
  bool debug = false;
  bool log = false;  // log lines to stderr
  std::function<void(engine::Registry&)> extraTypes;  // more component classes, for tests
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// One running game: the engine with the game's registry and services, the persistent
// services object, and the game scene.
class GameSession {
 public:
  explicit GameSession(SessionOptions options);

  // Loads the game scene afresh; level 0 plays the stored progress, any other number that level.
  bool startRound(int level = 0);
  void frame(float dt) { engine_->frame(dt); }
  engine::Engine& engine() { return *engine_; }
  engine::SceneObject& servicesObject() { return *services_; }

 private:
  std::unique_ptr<engine::Engine> engine_;
  engine::Ref<engine::SceneObject> services_;
};

}  // namespace game
