#include "loading/PWLoading.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"

namespace game {

const char* PWLoading::sceneName(Scene scene) {
  switch (scene) {
    case Scene::PWLoading: return "PWLoading";
    case Scene::PWSplash: return "PWSplash";
    case Scene::PWMenu: return "PWMenu";
    case Scene::PWCore: return "PWCore";
  }
  return "PWLoading";
}

void PWLoading::describe(engine::TypeBuilder<PWLoading>& t) {
  t.field("DEBUG_MODE", &PWLoading::DEBUG_MODE).field("waitTime", &PWLoading::waitTime);
}

void PWLoading::Load(Scene scene, bool loadingScreen, bool videoScreen, float waitTimePassed) {
  sceneS = scene;
  copyDebugFlag();
  trace("Load");
  waitTime = waitTimePassed;
  if (loadingScreen) {
    // The loading scene, with its videos and progress bar, arrives with the video player.
    log().write("PWLoading", std::string("no loading scene in this build; loading ") + sceneName(scene) + " directly");
  }
  (void)videoScreen;
  trace("Load Scene");
  engine().loadScene(sceneName(scene));
}

}  // namespace game
