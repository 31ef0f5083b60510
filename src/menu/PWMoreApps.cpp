/*
 * Opens the configured address of the other apps, after reporting the press and giving feedback.
 */
#include "menu/PWMoreApps.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PWWebView.h"
#include "views/PressFeedback.h"

namespace game {

void PWMoreApps::describe(engine::TypeBuilder<PWMoreApps>& t) {
  t.field("DEBUG_MODE", &PWMoreApps::DEBUG_MODE).method("OpenAppStore", &PWMoreApps::OpenAppStore);
}

void PWMoreApps::start() {
  copyDebugFlag();
  trace("Start");
}

void PWMoreApps::OpenAppStore() {
  reportEvent(*this, "app_more_games");
  PressFeedback::ClickAndVibrate(*this);
  // Without a configuration component the press is still reported and felt, but no page opens.
  if (auto config = find<PWConfig>()) PWWebView::OpenAddress(*this, config->moreAppsWebURL);
}

}  // namespace game
