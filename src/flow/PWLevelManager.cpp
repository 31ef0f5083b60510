/*
 * Picks the round's level number and copies that level's template into the scene, all from
 * start(). SelectLevel turns the stored progress into a number, while hasRoundToPlay answers from
 * a store alone, without needing a component. The scoring, score and credits components below only
 * copy the debug flag at start, and some also trace or log.
 */
#include "flow/PWLevelManager.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "services/PWFirebaseManager.h"
#include "views/PWAlertView.h"
#include "state/StoredKeys.h"

namespace game {

void PWLevelManager::describe(engine::TypeBuilder<PWLevelManager>& t) {
  t.field("DEBUG_MODE", &PWLevelManager::DEBUG_MODE)
      .field("pwP", &PWLevelManager::pwP)
      .field("CurrentL", &PWLevelManager::CurrentL)
      .field("CurrentLSet", &PWLevelManager::CurrentLSet);
}

void PWLevelManager::start() {
  copyDebugFlag();
  SelectLevel();
}

// A replay counts only from 1 up to the final level; otherwise the score decides. With a final
// level of 20, score 21 gives false, but score 21 with replay 5 gives true.
bool PWLevelManager::hasRoundToPlay(const engine::Store& store) {
  const int32_t finalLevel = store.getInt(stored::FinalLevel), replay = store.getInt(stored::ReplayScore);
  return (replay > 0 && replay <= finalLevel) || store.getInt(stored::Score) <= finalLevel;
}

// A nonzero CurrentLSet overrides the stored progress. The final level is not consulted here, so a
// number without a usable template ends in the alert below.
void PWLevelManager::SelectLevel() {
  const int32_t replay = store().getInt(stored::ReplayScore);
  if (CurrentLSet != 0)
    CurrentL = CurrentLSet;
  else if (replay == 0)
    CurrentL = store().getInt(stored::Score);
  else
    CurrentL = replay > 0 ? replay : 0;
  trace("Current Level: " + std::to_string(CurrentL));
  if (!engine().instantiate(templatePath(CurrentL))) {
    PWAlertView::Show(object(), "error loading level,\nplease restart Wobblet");
  }
  reportEvent(*this, "app_flow_core_level_" + std::to_string(CurrentL));
}

void PWScoringLogic::describe(engine::TypeBuilder<PWScoringLogic>& t) {
  t.field("DEBUG_MODE", &PWScoringLogic::DEBUG_MODE)
      .field("GAME_SCORE_TYPE", &PWScoringLogic::GAME_SCORE_TYPE)
      .field("pwP", &PWScoringLogic::pwP);
}

void PWScoringLogic::start() {
  copyDebugFlag();
  trace("Start");
  if (GAME_SCORE_TYPE != 1 && GAME_SCORE_TYPE != 2) log().write("PWGameLogic", "Unknown Game Type");
}

void PWScoreManager::describe(engine::TypeBuilder<PWScoreManager>& t) {
  t.field("DEBUG_MODE", &PWScoreManager::DEBUG_MODE).field("pwP", &PWScoreManager::pwP);
}

void PWScoreManager::start() {
  copyDebugFlag();
}

void PWCredits::describe(engine::TypeBuilder<PWCredits>& t) {
  t.field("DEBUG_MODE", &PWCredits::DEBUG_MODE).field("pwP", &PWCredits::pwP);
}

void PWCredits::start() {
  copyDebugFlag();
  trace("Start");
}

}  // namespace game
