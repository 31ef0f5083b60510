/*
 * Hides the settings view in two ways: HideView answers a press and hands the menu state back to
 * PWUIManager, while HideViewCompletion also resets the view's height and leaves that state alone.
 */
#include "menu/PWSettingsScrollView.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/PWUIManager.h"
#include "state/PWPreferences.h"
#include "views/PressFeedback.h"

namespace game {

void PWSettingsScrollView::describe(engine::TypeBuilder<PWSettingsScrollView>& t) {
  t.field("currentY", &PWSettingsScrollView::currentY)
      .method("HideView", &PWSettingsScrollView::HideView)
      .method("HideViewCompletion", &PWSettingsScrollView::HideViewCompletion);
}

void PWSettingsScrollView::onEnable() {
  // Each enable resets the resting height, so a value set while the view was hidden does not
  // survive to the next showing.
  currentY = 0.f;
  if (auto prefs = find<PWPreferences>()) screenWidth = prefs->screenWidth;
}

void PWSettingsScrollView::HideView() {
  PressFeedback::ClickAndVibrate(*this);
  if (auto ui = find<PWUIManager>()) ui->currentState = "MainMenu";
  object().setActive(false);
}

void PWSettingsScrollView::HideViewCompletion() {
  object().local.position.y = currentY;
  if (auto* close = findWithTag("SettingsCloseButton").lock()) close->setActive(false);
  object().setActive(false);
}

}  // namespace game
