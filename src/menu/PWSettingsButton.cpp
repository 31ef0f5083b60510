/*
 * Gives feedback and reports the visit to the settings; it touches no settings view itself.
 */
#include "menu/PWSettingsButton.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PressFeedback.h"

namespace game {

void PWSettingsButton::describe(engine::TypeBuilder<PWSettingsButton>& t) {
  t.method("SettingsPressed", &PWSettingsButton::SettingsPressed);
}

void PWSettingsButton::SettingsPressed() {
  PressFeedback::ClickAndVibrate(*this);
  reportEvent(*this, "app_flow_settings");
}

}  // namespace game
