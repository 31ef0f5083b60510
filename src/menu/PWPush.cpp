/*
 * Passes the press on to the settings menu, whose first false means "flip the stored value", with
 * animation.
 */
#include "menu/PWPush.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/PWSettingsMenu.h"

namespace game {

void PWPush::describe(engine::TypeBuilder<PWPush>& t) { t.method("pushPressed", &PWPush::pushPressed); }

void PWPush::pushPressed() {
  if (auto menu = find<PWSettingsMenu>()) menu->pushTogglePressed(false, false, false);
}

}  // namespace game
