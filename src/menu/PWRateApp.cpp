#include "menu/PWRateApp.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "state/PWEnvironment.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "services/PWFirebaseManager.h"
#include "views/PWWebView.h"
#include "state/StoredKeys.h"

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
  auto environment = find<PWEnvironment>();
  auto config = find<PWConfig>();
  const bool android = environment && environment->RunningInAndroid();
  const bool ios = environment && environment->RunningIniOS();
  if (!config || (!android && !ios)) {
    logLine("Cannot rate issue");  // written whatever the debug flag says
    return;
  }
  PWWebView::OpenAddress(*this, android ? config->rateAndroidURL : config->rateiOSURL);
  store().setText(stored::UserRated, "yes");
  store().save();
}

}  // namespace game
