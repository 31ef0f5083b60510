/*
 * Forwards a press of the newsletter button to the settings menu, with all three flags false;
 * without a menu nothing happens.
 */
#include "menu/PWEmail.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/PWSettingsMenu.h"

namespace game {

void PWEmail::describe(engine::TypeBuilder<PWEmail>& t) { t.method("emailPressed", &PWEmail::emailPressed); }

void PWEmail::emailPressed() {
  if (auto menu = find<PWSettingsMenu>()) menu->emailTogglePressed(false, false, false);
}

}  // namespace game
