/*
 * Handles a press on the share button: it traces and reports the press and gives feedback before
 * PWShareApp is looked up, so without that component the press is still reported but nothing is
 * shared.
 */
#include "menu/PWShareGame.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "services/PWShareApp.h"
#include "views/PressFeedback.h"

namespace game {

void PWShareGame::describe(engine::TypeBuilder<PWShareGame>& t) {
  t.field("DEBUG_MODE", &PWShareGame::DEBUG_MODE).method("ShareGamePressed", &PWShareGame::ShareGamePressed);
}

void PWShareGame::start() { copyDebugFlag(); }

void PWShareGame::ShareGamePressed() {
  trace("Share Game Pressed");
  reportEvent(*this, "app_share_game");
  PressFeedback::ClickAndVibrate(*this);
  if (auto share = find<PWShareApp>()) share->ShareThisApp();
}

}  // namespace game
