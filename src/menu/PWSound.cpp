/*
 * Forwards a press to the settings menu's sound toggle with all three flags false; without that
 * menu nothing happens.
 */
#include "menu/PWSound.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/PWSettingsMenu.h"

namespace game {

void PWSound::describe(engine::TypeBuilder<PWSound>& t) { t.method("soundPressed", &PWSound::soundPressed); }

void PWSound::soundPressed() {
  if (auto menu = find<PWSettingsMenu>()) menu->soundTogglePressed(false, false, false);
}

}  // namespace game
