/*
 * Forwards a press to the settings menu's vibration toggle with all three flags false; without
 * that menu nothing happens.
 */
#include "menu/PWVibration.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/PWSettingsMenu.h"

namespace game {

void PWVibration::describe(engine::TypeBuilder<PWVibration>& t) { t.method("vibrationPressed", &PWVibration::vibrationPressed); }

void PWVibration::vibrationPressed() {
  if (auto menu = find<PWSettingsMenu>()) menu->vibrationTogglePressed(false, false, false);
}

}  // namespace game
