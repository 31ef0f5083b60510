#include "flow/PWLevelManager.h"

#include "app/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"

namespace game {

void PWLevelManager::describe(engine::TypeBuilder<PWLevelManager>& t) {
  t.field("DEBUG_MODE", &PWLevelManager::DEBUG_MODE)
      .field("pwP", &PWLevelManager::pwP)
      .field("CurrentL", &PWLevelManager::CurrentL)
      .field("CurrentLSet", &PWLevelManager::CurrentLSet);
}

void PWLevelManager::start() {
  pwP = find<PWPreferences>();
  if (auto* prefs = pwP.lock()) DEBUG_MODE = prefs->DEBUG_MODE;
  SelectLevel();
}

void PWLevelManager::SelectLevel() {
  const int32_t replay = store().getInt("replayScore");
  if (CurrentLSet != 0)
    CurrentL = CurrentLSet;
  else if (replay == 0)
    CurrentL = store().getInt("score");
  else
    CurrentL = replay > 0 ? replay : 0;
  if (DEBUG_MODE) logLine("Current Level: " + std::to_string(CurrentL));
  if (!engine().instantiate(templatePath(CurrentL)))
    log().write("PWLevelManager", "error loading level " + std::to_string(CurrentL));
}

}  // namespace game
