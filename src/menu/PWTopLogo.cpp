/*
 * Reports and acknowledges a press on the logo, then opens the address that PWConfig holds in
 * moreAppsWebURL; without a PWConfig the press ends after the feedback.
 */
#include "menu/PWTopLogo.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PWWebView.h"
#include "views/PressFeedback.h"

namespace game {

void PWTopLogo::describe(engine::TypeBuilder<PWTopLogo>& t) { t.method("TopLogoPressed", &PWTopLogo::TopLogoPressed); }

void PWTopLogo::TopLogoPressed() {
  reportEvent(*this, "app_pw_web_site");
  PressFeedback::ClickAndVibrate(*this);
  if (auto config = find<PWConfig>()) PWWebView::OpenAddress(*this, config->moreAppsWebURL);
}

}  // namespace game
