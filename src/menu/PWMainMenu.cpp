/*
 * Handles arrival at the menu. Each enabling publishes the menu as the current UI state and plays
 * the particle effect for the last round's result, while start, run separately, moves the stored
 * scene number on to the menu. That stored number is how start tells a return from a round from
 * other arrivals.
 */
#include "menu/PWMainMenu.h"

#include "engine/data/Registry.h"

#include "views/PWConnectivity.h"
#include "state/PWDDOL.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "views/PWAlertView.h"
#include "menu/PWUIManager.h"
#include "views/PWWebView.h"
#include "state/StoredKeys.h"

namespace game {

void PWMainMenu::describe(engine::TypeBuilder<PWMainMenu>& t) { t.field("DEBUG_MODE", &PWMainMenu::DEBUG_MODE); }

void PWMainMenu::playResultEffect(const std::string& result) const {
  const char* tag = result == "success" ? "PassAnimation" : result == "fail" ? "FailAnimation" : nullptr;
  // A result other than "success" or "fail" plays nothing.
  if (!tag) return;
  if (auto holder = findWithTag(tag))
    if (auto* effect = holder->getComponent<engine::ParticleEffect>()) effect->play();
}

void PWMainMenu::onEnable() {
  // The flag is copied at start, after the first enabling, which therefore logs nothing.
  trace("Enable");
  if (auto ui = find<PWUIManager>()) {
    ui->currentState = "MainMenu";
    playResultEffect(ui->gameResult);
  }
  reportEvent(*this, "app_flow_menu");
  if (auto ddol = find<PWDDOL>()) ddol->ClearNotifications();
}

void PWMainMenu::start() {
  copyDebugFlag();
  // Read before it is overwritten: a stored 3 means the player came from a round and leads to the
  // ad request, while 0 or 2 ends here.
  const int32_t previous = store().getInt(stored::SceneNumber);
  store().setInt(stored::SceneNumber, kMenuScene);
  store().save();
  if (previous != kGameScene) return;
  // The ad manager's frequency counter decides whether an ad is really shown.
  if (auto ads = find<PWGoogleAdManager>()) ads->ShowInterstitialAd(true, false, false);
}

void PWMainMenu::ShowWeb(const std::string& URLS) {
  auto connectivity = find<PWConnectivity>();
  // A missing connectivity component counts as offline, so the player gets the alert and no page.
  if (!connectivity || !connectivity->IsConnected()) {
    PWAlertView::Show(object(), "no internet");
    return;
  }
  PWWebView::ShowPage(*this, URLS, "SHOP");
}

}  // namespace game
