/*
 * Reports the credits event and asks for the credits page to be opened. The event is sent even
 * without a config, in which case the page address passed on is empty.
 */
#include "menu/PWAppCredits.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PWConnectivity.h"

namespace game {

void PWAppCredits::describe(engine::TypeBuilder<PWAppCredits>& t) {
  t.method("showAppCredits", &PWAppCredits::showAppCredits);
}

void PWAppCredits::showAppCredits() {
  auto config = find<PWConfig>();
  reportEvent(*this, "app_credits");
  PWConnectivity::OpenPageWhenOnline(*this, "CREDITS", config ? config->creditsURL : "");
}

}  // namespace game
