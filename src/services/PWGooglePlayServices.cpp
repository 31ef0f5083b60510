/*
 * Signs the player in and posts scores to two leaderboards, keeping note of a post that couldn't
 * be made. Setup() or ShowLeaderboard() starts the sign-in, whose answer reaches signedIn(); a
 * post's answer reaches posted(). The stored posting state links the two: "delayed" marks a post
 * as owed, and the next successful sign-in makes it.
 */
#include "services/PWGooglePlayServices.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "platform/GameServices.h"
#include "views/PWAlertView.h"
#include "state/StoredKeys.h"

namespace game {

void PWGooglePlayServices::describe(engine::TypeBuilder<PWGooglePlayServices>& t) {
  t.field("leaderboard_id_1", &PWGooglePlayServices::leaderboard_id_1)
      .field("leaderboard_id_2", &PWGooglePlayServices::leaderboard_id_2)
      .field("topScoreValue", &PWGooglePlayServices::topScoreValue)
      .method("ShowLeaderboard", &PWGooglePlayServices::ShowLeaderboard);
}

void PWGooglePlayServices::start() { copyDebugFlag(); }

// Throws when there is no service, so callers need no null check. Setup(), SignOut(), posting and
// ShowLeaderboard() catch and trace it; SignIn() lets it through to its caller.
static platform::GameServices& gameServices(const engine::Component& c) {
  auto* s = c.services().get<platform::GameServices>();
  if (!s) throw engine::Error("no game service");
  return *s;
}

void PWGooglePlayServices::settled() {
  if (auto config = find<PWConfig>()) config->gameServicesSetForRelease = true;
}

void PWGooglePlayServices::Setup() {
  try {
    trace("Init Services");
    if (gameServices(*this).isSignedIn()) {
      trace("Authenticated");
      // SignIn() gives no answer when the player is already signed in, so this path has to settle
      // by itself.
      settled();
      return;
    }
    trace("Activate");
    SignIn();
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

void PWGooglePlayServices::SignIn() {
  trace("SignIn");
  auto& service = gameServices(*this);
  if (service.isSignedIn()) return;
  auto self = ref<PWGooglePlayServices>();
  service.signIn([self](bool success) {
    if (auto* me = self.lock()) me->signedIn(success);
  });
}

void PWGooglePlayServices::signedIn(bool success) {
  // One stored word covers both boards, so both are posted again even if only one was missed.
  if (success && store().getText(stored::PostingScoreState) == "delayed") {
    // The owed post carries the values stored now, not those of the missed post.
    PostScoreToLeaderboardAndroid(1, store().getInt(stored::Score));
    PostScoreToLeaderboardAndroid(2, store().getInt(stored::EggCounter));
  }
  if (!success && DEBUG_MODE) PWAlertView::Show(object(), "leaderboard failed");
  // Reached whether or not the sign-in worked, so a refusal doesn't leave the game services
  // unsettled.
  settled();
}

void PWGooglePlayServices::SignOut() {
  try {
    trace("SignOut");
    auto& service = gameServices(*this);
    if (service.isSignedIn())
      service.signOut();
    else
      trace("Not authenticated");
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

void PWGooglePlayServices::PostScoreToLeaderboardAndroid(int leaderboardID, int64_t score) {
  try {
    // Board 1 takes the first id; any other number goes to the second.
    const std::string& board = leaderboardID == 1 ? leaderboard_id_1 : leaderboard_id_2;
    auto& service = gameServices(*this);
    if (!service.isSignedIn()) {
      trace("Not authenticated");
      store().setText(stored::PostingScoreState, "delayed");
      store().save();
      return;
    }
    auto self = ref<PWGooglePlayServices>();
    service.reportScore(board, score, [self](bool success) {
      if (auto* me = self.lock()) me->posted(success);
    });
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

void PWGooglePlayServices::posted(bool success) {
  if (success) {
    trace("Reported");
    store().setText(stored::PostingScoreState, "success");
  } else {
    if (DEBUG_MODE) PWAlertView::Show(object(), "score posting failed");
    store().setText(stored::PostingScoreState, "delayed");
  }
  store().save();
}

void PWGooglePlayServices::ShowLeaderboard() {
  try {
    auto& service = gameServices(*this);
    if (!service.isSignedIn()) {
      // Only the sign-in starts here; the boards need another call once it has succeeded.
      SignIn();
      return;
    }
    trace("Authenticated");
    service.showLeaderboards();
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

}  // namespace game
