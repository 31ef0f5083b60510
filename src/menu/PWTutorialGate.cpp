#include "menu/PWTutorialGate.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "state/StoredKeys.h"

namespace game {

bool PWTutorialGate::isFirstRound(const engine::Store& store) {
  // Rounds reached other than from the menu (a tool, a test, a scripted run) skip it.
  return store.getInt(stored::SceneNumber) == 2 && store.getInt(stored::Score) <= 1 && store.getInt(stored::EggCounter) == 0 &&
         store.getInt(stored::ReplayScore) == 0;
}

void PWTutorialGate::awake() {
  if (!isFirstRound(store())) object().setActive(false);
}

}  // namespace game
