/*
 * Registers the component classes of the launch, the menu, the settings and the tutorial under the
 * names used in the data files. makeRegistry calls it once, after the round's classes and before
 * the caller's extras. This happens whether or not the session is launched, so a session that goes
 * straight to a round knows these names too.
 */
#include "session/LaunchTypes.h"

#include "loading/LoadingViewManager.h"
#include "loading/PWFadeTransition.h"
#include "views/PWConnectivity.h"
#include "state/PWDDOL.h"
#include "state/PWEnvironment.h"
#include "boot/PWInit.h"
#include "boot/PWLaunchCanvas.h"
#include "boot/PWSplash.h"
#include "boot/PWVersion.h"
#include "state/PWVersioning.h"
#include "engine/data/Registry.h"
#include "services/PWShareApp.h"
#include "menu/ClosePromoGame.h"
#include "menu/PWMailChimpSubscriber.h"
#include "menu/PWMailSignUpView.h"
#include "menu/PWAppCredits.h"
#include "state/PWConstants.h"
#include "menu/PWLeaderboard.h"
#include "menu/PWMainMenu.h"
#include "menu/PWMainMenuStart.h"
#include "menu/PWMenuBackground.h"
#include "menu/PWMoreApps.h"
#include "menu/PWMoreGames.h"
#include "menu/PWPlay.h"
#include "menu/PWPrivacy.h"
#include "menu/PWRateApp.h"
#include "menu/PWRateGame.h"
#include "menu/PWRewardCardClose.h"
#include "menu/PWRewardedAd.h"
#include "menu/PWSettingsButton.h"
#include "menu/PWTutorialButton.h"
#include "menu/PWShareGame.h"
#include "menu/PWShareCanvasClose.h"
#include "menu/PWShopButton.h"
#include "menu/PWSocial.h"
#include "menu/PWSupport.h"
#include "menu/PWTerms.h"
#include "views/PWTheming.h"
#include "menu/PWTopLogo.h"
#include "menu/PWUIManager.h"
#include "menu/PromoMessageA.h"
#include "menu/CloseSelectLevel.h"
#include "menu/CloseTutView.h"
#include "menu/PWEmail.h"
#include "menu/PWLanguage.h"
#include "menu/PWPush.h"
#include "menu/PWResetButton.h"
#include "menu/PWSettingsMenu.h"
#include "menu/PWSettingsScrollView.h"
#include "menu/PWSound.h"
#include "menu/PWTokens.h"
#include "menu/PWTutorial.h"
#include "menu/PWTutorialGate.h"
#include "menu/PWVibration.h"
#include "menu/ScrollMechanic.h"
#include "menu/SelectLevel.h"
#include "views/AutoSizeLayout.h"
#include "views/PWRichLabelWorker.h"
#include "views/PWSetActiveAfter.h"
#include "views/TranslucentSourceScript.h"

namespace game {

// Adds to the caller's registry and keeps no reference to it. A new class needs two changes here:
// its include above and a line with its name below.
void registerLaunchTypes(engine::Registry& r) {
  // GameSession::launch() searches the splash scene for this component and takes its object as the
  // persistent services object; if none is found, the launch fails.
  r.add<PWDDOL>("PWDDOL");
  // The component shares its name with the scene that launch() loads. The two are looked up
  // separately, the scene under "Scenes/PWSplash", so renaming one does not rename the other.
  r.add<PWSplash>("PWSplash");
  r.add<PWLaunchCanvas>("PWLaunchCanvas");
  r.add<PWInit>("PWInit");
  r.add<LoadingViewManager>("LoadingViewManager");
  r.add<PWFadeTransition>("PWFadeTransition");
  r.add<PWEnvironment>("PWEnvironment");
  r.add<PWVersioning>("PWVersioning");
  // A separate class from PWVersioning above, with its own header; the names differ only in their
  // ending, so take care which one a data file means.
  r.add<PWVersion>("PWVersion");
  r.add<PWConnectivity>("PWConnectivity");
  // The sheet's in-game notice, PWShareNotice, is registered in makeRegistry and not here.
  r.add<PWShareApp>("PWShareApp");
  r.add<PWTheming>("PWTheming");
  r.add<PWConstants>("PWConstants");
  r.add<PWUIManager>("PWUIManager");
  r.add<PWMainMenu>("PWMainMenu");
  r.add<PWMainMenuStart>("PWMainMenuStart");
  r.add<PWMenuBackground>("PWMenuBackground");
  r.add<PWPlay>("PWPlay");
  // Not the leaderboard screen that GameSession opens: that is PWLeaderboardScreen, registered in
  // makeRegistry.
  r.add<PWLeaderboard>("PWLeaderboard");
  r.add<PWShareGame>("PWShareGame");
  r.add<PWShareCanvasClose>("PWShareCanvasClose");
  r.add<PWRateGame>("PWRateGame");
  r.add<PWMoreGames>("PWMoreGames");
  r.add<PWMoreApps>("PWMoreApps");
  r.add<PWTopLogo>("PWTopLogo");
  r.add<PWSettingsButton>("PWSettingsButton");
  r.add<PWTutorialButton>("PWTutorialButton");
  r.add<PWShopButton>("PWShopButton");
  r.add<PWSocial>("PWSocial");
  r.add<PWRewardedAd>("PWRewardedAd");
  r.add<PWRewardCardClose>("PWRewardCardClose");
  r.add<PromoMessageA>("PromoMessageA");
  r.add<ClosePromoGame>("ClosePromoGame");
  r.add<PWMailSignUpView>("PWMailSignUpView");
  // Has no header of its own name among the includes, so its declaration comes in through another
  // one.
  r.add<PWMailSignUpInputField>("PWMailSignUpInputField");
  r.add<PWMailChimpSubscriber>("PWMailChimpSubscriber");
  r.add<PWPrivacy>("PWPrivacy");
  r.add<PWTerms>("PWTerms");
  r.add<PWAppCredits>("PWAppCredits");
  r.add<PWSupport>("PWSupport");
  r.add<PWRateApp>("PWRateApp");
  // The settings view, the level wheel, the tutorial and the layout and display helpers.
  r.add<AutoSizeLayout>("AutoSizeLayout");
  r.add<PWRichLabelWorker>("PWRichLabelWorker");
  r.add<TranslucentSourceScript>("TranslucentSourceScript");
  r.add<PWSetActiveAfter>("PWSetActiveAfter");
  r.add<PWSettingsMenu>("PWSettingsMenu");
  r.add<PWSettingsScrollView>("PWSettingsScrollView");
  r.add<PWSound>("PWSound");
  // Distinct from PWVibrationManager, which makeRegistry adds; both names are needed.
  r.add<PWVibration>("PWVibration");
  r.add<PWPush>("PWPush");
  r.add<PWEmail>("PWEmail");
  r.add<PWLanguage>("PWLanguage");
  r.add<PWResetButton>("PWResetButton");
  r.add<PWTokens>("PWTokens");
  // Easily confused with SetLevel, which is a different class and is registered in makeRegistry.
  r.add<SelectLevel>("SelectLevel");
  r.add<ScrollMechanic>("ScrollMechanic");
  r.add<CloseSelectLevel>("CloseSelectLevel");
  r.add<PWTutorial>("PWTutorial");
  r.add<PWTutorialGate>("PWTutorialGate");
  r.add<CloseTutView>("CloseTutView");
}

}  // namespace game
