/*
 * Reports the wish to rate and then opens the rating page; both steps sit behind one method that
 * other components can call.
 */
#include "menu/PWRateApp.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/AppRating.h"

namespace game {

void PWRateApp::describe(engine::TypeBuilder<PWRateApp>& t) {
  t.field("DEBUG_MODE", &PWRateApp::DEBUG_MODE).method("RateApp", &PWRateApp::RateApp);
}

void PWRateApp::start() {
  copyDebugFlag();
  trace("Start");
}

void PWRateApp::RateApp() {
  reportEvent(*this, "app_rate_game");
  OpenRatingPage(*this);
}

}  // namespace game
