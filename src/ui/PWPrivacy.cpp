/*
 * Opens the privacy page with the configured address, passing an empty one when no configuration
 * component is found.
 */
#include "ui/PWPrivacy.h"

#include "app/PWConfig.h"
#include "engine/Engine.h"
#include "ui/PWWebView.h"

namespace game {

void PWPrivacy::describe(engine::TypeBuilder<PWPrivacy>& t) { t.method("showPrivacy", &PWPrivacy::showPrivacy); }

void PWPrivacy::showPrivacy() {
  auto config = find<PWConfig>();
  PWWebView::OpenPageWhenOnline(*this, "app_privacy", "PRIVACY", config ? config->privacyURL : "");
}

}  // namespace game
