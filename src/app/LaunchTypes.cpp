/*
 * Ties the component classes of the launch and menu scenes to the text names they are known by.
 * registerLaunchTypes() fills a registry that the caller owns, one add call per class, and keeps
 * no state of its own. Every name here is spelled exactly like its class. The headers are included
 * because add is a template instantiated with each class, so a class needs both its include and
 * its line below.
 */
#include "app/LaunchTypes.h"

#include "app/LoadingViewManager.h"
#include "app/PWConnectivity.h"
#include "app/PWDDOL.h"
#include "app/PWEnvironment.h"
#include "app/PWInit.h"
#include "app/PWLaunchCanvas.h"
#include "app/PWSplash.h"
#include "app/PWVersion.h"
#include "app/PWVersioning.h"
#include "engine/data/Registry.h"
#include "services/PWShareApp.h"
#include "ui/ClosePromoGame.h"
#include "ui/PWAppCredits.h"
#include "ui/PWConstants.h"
#include "ui/PWLeaderboard.h"
#include "ui/PWMainMenu.h"
#include "ui/PWMainMenuStart.h"
#include "ui/PWMenuBackground.h"
#include "ui/PWMoreApps.h"
#include "ui/PWMoreGames.h"
#include "ui/PWPlay.h"
#include "ui/PWPrivacy.h"
#include "ui/PWRateApp.h"
#include "ui/PWRateGame.h"
#include "ui/PWRewardCardClose.h"
#include "ui/PWRewardedAd.h"
#include "ui/PWSettingsButton.h"
#include "ui/PWShareGame.h"
#include "ui/PWShopButton.h"
#include "ui/PWSocial.h"
#include "ui/PWSupport.h"
#include "ui/PWTerms.h"
#include "ui/PWTheming.h"
#include "ui/PWTopLogo.h"
#include "ui/PWUIManager.h"
#include "ui/PromoMessageA.h"

namespace game {

// Adds to whatever r already holds and returns nothing, so the caller passes in the registry it is
// building. The string is separate from the C++ name: renaming a class leaves its registered name
// as it was until the string is edited too, and data that refers to the class by name depends on
// that string.
void registerLaunchTypes(engine::Registry& r) {
  r.add<PWDDOL>("PWDDOL");
  r.add<PWSplash>("PWSplash");
  r.add<PWLaunchCanvas>("PWLaunchCanvas");
  r.add<PWInit>("PWInit");
  r.add<LoadingViewManager>("LoadingViewManager");
  r.add<PWEnvironment>("PWEnvironment");
  r.add<PWVersioning>("PWVersioning");
  r.add<PWVersion>("PWVersion");
  r.add<PWConnectivity>("PWConnectivity");
  r.add<PWShareApp>("PWShareApp");
  r.add<PWTheming>("PWTheming");
  r.add<PWConstants>("PWConstants");
  r.add<PWUIManager>("PWUIManager");
  r.add<PWMainMenu>("PWMainMenu");
  r.add<PWMainMenuStart>("PWMainMenuStart");
  r.add<PWMenuBackground>("PWMenuBackground");
  r.add<PWPlay>("PWPlay");
  r.add<PWLeaderboard>("PWLeaderboard");
  r.add<PWShareGame>("PWShareGame");
  r.add<PWRateGame>("PWRateGame");
  r.add<PWMoreGames>("PWMoreGames");
  r.add<PWMoreApps>("PWMoreApps");
  r.add<PWTopLogo>("PWTopLogo");
  r.add<PWSettingsButton>("PWSettingsButton");
  r.add<PWShopButton>("PWShopButton");
  r.add<PWSocial>("PWSocial");
  r.add<PWRewardedAd>("PWRewardedAd");
  r.add<PWRewardCardClose>("PWRewardCardClose");
  r.add<PromoMessageA>("PromoMessageA");
  r.add<ClosePromoGame>("ClosePromoGame");
  r.add<PWPrivacy>("PWPrivacy");
  r.add<PWTerms>("PWTerms");
  r.add<PWAppCredits>("PWAppCredits");
  r.add<PWSupport>("PWSupport");
  r.add<PWRateApp>("PWRateApp");
}

}  // namespace game
