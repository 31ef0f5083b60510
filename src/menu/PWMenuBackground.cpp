/*
 * Exposes the debug flag by name and fills it at start through the shared copyDebugFlag.
 */
#include "menu/PWMenuBackground.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"

namespace game {

void PWMenuBackground::describe(engine::TypeBuilder<PWMenuBackground>& t) {
  t.field("DEBUG_MODE", &PWMenuBackground::DEBUG_MODE);
}

void PWMenuBackground::start() { copyDebugFlag(); }

}  // namespace game
