/*
 * Turns a button press into feedback and a call to the rating component.
 */
#include "menu/PWRateGame.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "menu/PWRateApp.h"
#include "views/PressFeedback.h"

namespace game {

void PWRateGame::describe(engine::TypeBuilder<PWRateGame>& t) {
  t.field("DEBUG_MODE", &PWRateGame::DEBUG_MODE).method("RateGamePressed", &PWRateGame::RateGamePressed);
}

void PWRateGame::start() { copyDebugFlag(); }

void PWRateGame::RateGamePressed() {
  trace("RateGameButton Pressed");
  // Feedback precedes the lookup, so the press is felt even when no rating component is found.
  PressFeedback::ClickAndVibrate(*this);
  if (auto rate = find<PWRateApp>()) rate->RateApp();
}

}  // namespace game
