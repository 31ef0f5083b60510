#include "menu/PWTutorialGate.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"

namespace game {

bool PWTutorialGate::isFirstRound(const engine::Store& store) {
  // Rounds reached other than from the menu (a tool, a test, a scripted run) skip it.
  return store.getInt("sceneNumber") == 2 && store.getInt("score") <= 1 && store.getInt("egg_counter") == 0 &&
         store.getInt("replayScore") == 0;
}

void PWTutorialGate::awake() {
  if (!isFirstRound(store())) object().setActive(false);
}

}  // namespace game
