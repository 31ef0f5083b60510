#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// Moves the game from one scene to another. Every change this game makes is direct: the
// target scene replaces the current one at the end of the frame.
class PWLoading : public TracedComponent {
 public:
  enum class Scene { PWLoading = 0, PWSplash = 1, PWMenu = 2, PWCore = 3 };
  static const char* sceneName(Scene scene);
  static void describe(engine::TypeBuilder<PWLoading>& t);

  void Load(Scene scene, bool loadingScreen, bool videoScreen, float waitTimePassed);

  float waitTime = 0.1f;
  float progressAmount = 0.1f;
  bool progessUpdates = false;
  Scene sceneS = Scene::PWLoading;
  bool EarlyExit = false;
};

}  // namespace game
