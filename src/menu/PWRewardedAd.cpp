/*
 * Puts up a reward card and answers its buttons. The earn button creates the card from a template,
 * and the card's play button asks the ad manager for an interstitial or falls back to an alert.
 */
#include "menu/PWRewardedAd.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "views/PWAlertView.h"
#include "views/PressFeedback.h"

namespace game {

void PWRewardedAd::describe(engine::TypeBuilder<PWRewardedAd>& t) {
  t.field("DEBUG_MODE", &PWRewardedAd::DEBUG_MODE)
      .method("RewardedAdPressed", &PWRewardedAd::RewardedAdPressed)
      .method("PlayAdPressed", &PWRewardedAd::PlayAdPressed)
      .method("CloseRewardCard", &PWRewardedAd::CloseRewardCard);
}

void PWRewardedAd::start() { copyDebugFlag(); }

void PWRewardedAd::RewardedAdPressed() {
  trace("Rewarded Ad Pressed");
  PressFeedback::ClickAndVibrate(*this);
  reportEvent(*this, "show_rewarded_ad");
  // Each press adds one more card.
  engine().instantiate(kRewardCard, {1.f, 1.f, 1.f});
}

void PWRewardedAd::PlayAdPressed() {
  PressFeedback::ClickAndVibrate(*this);
  auto ads = find<PWGoogleAdManager>();
  // A missing ad manager and a failed check end in the same alert, so the press always gets an
  // answer.
  if (ads && ads->InterCheck()) {
    ads->ShowInterstitialAd(false, true, true);
    return;
  }
  PWAlertView::Show(object(), "ad currently unavailable");
}

// Gives just the feedback; this method leaves the card in place.
void PWRewardedAd::CloseRewardCard() { PressFeedback::ClickAndVibrate(*this); }

}  // namespace game
