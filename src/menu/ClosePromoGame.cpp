/*
 * Closes the promotion view after click feedback, and clears ShowPromo on the touch manager so
 * that it no longer counts the promotion as shown; either part works when the other's object is
 * gone.
 */
#include "menu/ClosePromoGame.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "round/PWTouchManager.h"
#include "views/PressFeedback.h"

namespace game {

void ClosePromoGame::describe(engine::TypeBuilder<ClosePromoGame>& t) {
  t.field("PromoGameObj", &ClosePromoGame::PromoGameObj)
      .method("ClosePromoGameView", &ClosePromoGame::ClosePromoGameView);
}

void ClosePromoGame::ClosePromoGameView() {
  PressFeedback::ClickAndVibrate(*this);
  if (auto touch = find<PWTouchManager>()) touch->ShowPromo = false;
  if (auto* view = PromoGameObj.lock()) view->setActive(false);
}

}  // namespace game
