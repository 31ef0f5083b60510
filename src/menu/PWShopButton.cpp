/*
 * Reports and acknowledges a shop press first, then asks PWConnectivity to show the address held
 * by PWConfig; if either component is missing, the press ends after the feedback.
 */
#include "menu/PWShopButton.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "views/PWConnectivity.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PressFeedback.h"

namespace game {

void PWShopButton::describe(engine::TypeBuilder<PWShopButton>& t) {
  t.method("ShopPressed", &PWShopButton::ShopPressed);
}

void PWShopButton::ShopPressed() {
  reportEvent(*this, "show_merch_store");
  PressFeedback::ClickAndVibrate(*this);
  auto connectivity = find<PWConnectivity>();
  auto config = find<PWConfig>();
  if (connectivity && config) connectivity->ShowWeb(config->merchShopURL);
}

}  // namespace game
