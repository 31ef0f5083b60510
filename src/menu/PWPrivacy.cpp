/*
 * Reports the press and passes the configured privacy address to the connectivity helper.
 */
#include "menu/PWPrivacy.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PWConnectivity.h"

namespace game {

void PWPrivacy::describe(engine::TypeBuilder<PWPrivacy>& t) { t.method("showPrivacy", &PWPrivacy::showPrivacy); }

void PWPrivacy::showPrivacy() {
  auto config = find<PWConfig>();
  reportEvent(*this, "app_privacy");
  // Without a configuration the call is still made, with an empty address.
  PWConnectivity::OpenPageWhenOnline(*this, "PRIVACY", config ? config->privacyURL : "");
}

}  // namespace game
