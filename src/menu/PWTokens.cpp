/*
 * Reports the press, lets the settings menu run its own tokensPressed if there is one, and shows
 * the alert whether or not it was found.
 */
#include "menu/PWTokens.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/PWSettingsMenu.h"
#include "services/PWFirebaseManager.h"
#include "views/PWAlertView.h"

namespace game {

void PWTokens::describe(engine::TypeBuilder<PWTokens>& t) { t.method("tokensPressed", &PWTokens::tokensPressed); }

void PWTokens::tokensPressed() {
  reportEvent(*this, "app_tokens");
  if (auto menu = find<PWSettingsMenu>()) menu->tokensPressed();
  PWAlertView::Show(object(), kNoTokens);
}

}  // namespace game
