/*
 * Opens the leaderboard through the game service after click feedback, then reports the event. The
 * debug flag copied at start decides whether a press is logged.
 */
#include "menu/PWLeaderboard.h"

#include "engine/data/Registry.h"

#include "state/PWEnvironment.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGooglePlayServices.h"
#include "views/PressFeedback.h"

namespace game {

void PWLeaderboard::describe(engine::TypeBuilder<PWLeaderboard>& t) {
  t.field("DEBUG_MODE", &PWLeaderboard::DEBUG_MODE).method("LeaderboardPressed", &PWLeaderboard::LeaderboardPressed);
}

void PWLeaderboard::start() { copyDebugFlag(); }

void PWLeaderboard::LeaderboardPressed() {
  // Leaves before the feedback and the event, so presses in the editor are not reported.
  if (RunningInEditor(*this)) return;
  PressFeedback::ClickAndVibrate(*this);
  if (DEBUG_MODE) log().write("LeaderboardButton", "Leaderboard Pressed");
  if (auto boards = find<PWGooglePlayServices>()) boards->ShowLeaderboard();
  reportEvent(*this, "show_leaderboard");
}

}  // namespace game
