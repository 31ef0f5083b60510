/*
 * Opens the credits page with the address from the configuration, or with an empty address when
 * the scene has no configuration component.
 */
#include "ui/PWAppCredits.h"

#include "app/PWConfig.h"
#include "engine/Engine.h"
#include "ui/PWWebView.h"

namespace game {

void PWAppCredits::describe(engine::TypeBuilder<PWAppCredits>& t) {
  t.method("showAppCredits", &PWAppCredits::showAppCredits);
}

void PWAppCredits::showAppCredits() {
  auto config = find<PWConfig>();
  PWWebView::OpenPageWhenOnline(*this, "app_credits", "CREDITS", config ? config->creditsURL : "");
}

}  // namespace game
