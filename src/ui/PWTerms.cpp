/*
 * Opens the terms page with the configured address; without a configuration component the address
 * passed is empty.
 */
#include "ui/PWTerms.h"

#include "app/PWConfig.h"
#include "engine/Engine.h"
#include "ui/PWWebView.h"

namespace game {

void PWTerms::describe(engine::TypeBuilder<PWTerms>& t) { t.method("showTerms", &PWTerms::showTerms); }

void PWTerms::showTerms() {
  auto config = find<PWConfig>();
  PWWebView::OpenPageWhenOnline(*this, "app_terms", "TERMS", config ? config->termsURL : "");
}

}  // namespace game
