/*
 * Forwards a press of the language button to the settings menu, naming no language; without a menu
 * the press does nothing.
 */
#include "menu/PWLanguage.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/PWSettingsMenu.h"

namespace game {

void PWLanguage::describe(engine::TypeBuilder<PWLanguage>& t) { t.method("languagePressed", &PWLanguage::languagePressed); }

void PWLanguage::languagePressed() {
  if (auto menu = find<PWSettingsMenu>()) menu->languageTogglePressed(false, "");
}

}  // namespace game
