#include "menu/PWMoreGames.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "menu/PWMoreApps.h"
#include "views/PressFeedback.h"

namespace game {

void PWMoreGames::describe(engine::TypeBuilder<PWMoreGames>& t) {
  t.field("DEBUG_MODE", &PWMoreGames::DEBUG_MODE).method("moreGamePressed", &PWMoreGames::moreGamePressed);
}

void PWMoreGames::start() { copyDebugFlag(); }

void PWMoreGames::moreGamePressed() {
  if (DEBUG_MODE) log().write("MoreGameButton", "More Games Pressed");
  // The more-apps component clicks and vibrates once more, in the same frame.
  PressFeedback::ClickAndVibrate(*this);
  if (auto more = find<PWMoreApps>()) more->OpenAppStore();
}

}  // namespace game
