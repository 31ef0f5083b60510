/*
 * Reports a press on the terms button and passes the terms address from PWConfig to
 * PWConnectivity, together with the text "TERMS".
 */
#include "menu/PWTerms.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PWConnectivity.h"

namespace game {

void PWTerms::describe(engine::TypeBuilder<PWTerms>& t) { t.method("showTerms", &PWTerms::showTerms); }

void PWTerms::showTerms() {
  auto config = find<PWConfig>();
  reportEvent(*this, "app_terms");
  PWConnectivity::OpenPageWhenOnline(*this, "TERMS", config ? config->termsURL : "");
}

}  // namespace game
