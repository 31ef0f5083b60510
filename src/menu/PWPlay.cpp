/*
 * Checks the store for a round still to play and then either loads the core scene or shows an
 * alert.
 */
#include "menu/PWPlay.h"

#include "engine/data/Registry.h"

#include "flow/PWLevelManager.h"
#include "loading/PWLoading.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "views/PWAlertView.h"
#include "views/PressFeedback.h"

namespace game {

void PWPlay::describe(engine::TypeBuilder<PWPlay>& t) {
  t.field("DEBUG_MODE", &PWPlay::DEBUG_MODE).method("PlayButtonPressed", &PWPlay::PlayButtonPressed);
}

void PWPlay::start() { copyDebugFlag(); }

void PWPlay::PlayButtonPressed() {
  trace("Play Button Pressed");
  // This comes before the loader is touched, so with no round left the press ends at the alert and
  // the menu stays.
  if (!PWLevelManager::hasRoundToPlay(store())) {
    // No click: the alert vibrates by itself.
    PWAlertView::Show(object(), PWLevelManager::kEveryLevelPassedMessage);
    return;
  }
  PressFeedback::ClickAndVibrate(*this);
  if (auto loader = find<PWLoading>()) loader->Load(PWLoading::Scene::PWCore, false, false, 0.1f);
}

}  // namespace game
