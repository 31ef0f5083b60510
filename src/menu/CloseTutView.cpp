/*
 * Hides the tutorial overlay, found by its tag at the moment of the press; with no such object
 * only the click feedback happens.
 */
#include "menu/CloseTutView.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "views/PressFeedback.h"

namespace game {

void CloseTutView::describe(engine::TypeBuilder<CloseTutView>& t) {
  t.method("CloseTutViewNow", &CloseTutView::CloseTutViewNow);
}

void CloseTutView::CloseTutViewNow() {
  PressFeedback::ClickAndVibrate(*this);
  if (auto* overlay = findWithTag(kOverlayTag).lock()) overlay->setActive(false);
}

}  // namespace game
