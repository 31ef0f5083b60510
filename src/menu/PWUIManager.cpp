/*
 * Exposes the two state strings by name; other code, such as PWSettingsScrollView, writes
 * currentState directly.
 */
#include "menu/PWUIManager.h"

#include "engine/data/Registry.h"

namespace game {

void PWUIManager::describe(engine::TypeBuilder<PWUIManager>& t) {
  t.field("currentState", &PWUIManager::currentState).field("gameResult", &PWUIManager::gameResult);
}

}  // namespace game
