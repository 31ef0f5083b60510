#include "services/PWGoogleAdManager.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "platform/Environment.h"
#include "services/PWFirebaseManager.h"
#include "views/PWAlertView.h"
#include "state/StoredKeys.h"

namespace game {

void PWGoogleAdManager::describe(engine::TypeBuilder<PWGoogleAdManager>& t) {
  t.field("levelFails", &PWGoogleAdManager::levelFails)
      .field("showAdFrequency", &PWGoogleAdManager::showAdFrequency)
      .field("interstitialAdAndroid", &PWGoogleAdManager::interstitialAdAndroid)
      .field("interstitialAdApple", &PWGoogleAdManager::interstitialAdApple);
}

void PWGoogleAdManager::start() {
  copyDebugFlag();
  trace("Start");
  if (store().getText(stored::Ads).empty()) {
    store().setText(stored::Ads, "on");
    store().save();
  }
  if (store().getInt(stored::CurrentAdCounter) >= 0) currentAdCounter_ = store().getInt(stored::CurrentAdCounter);
}

bool PWGoogleAdManager::allowed() const {
  auto config = find<PWConfig>();
  return store().getText(stored::Ads) == "on" && store().getText(stored::InterAds) == "on" && config && config->adsSetForRelease;
}

void PWGoogleAdManager::RequestAndLoadInterstitialAd() {
  if (!allowed()) return;
  trace("Request Inter");
  auto* environment = services().get<platform::Environment>();
  const bool ios = environment && environment->platform() == platform::Platform::IOS;
  if (auto* ads = services().get<platform::AdsService>())
    interstitialAd = ads->loadInterstitial(ios ? interstitialAdApple : interstitialAdAndroid);
}

bool PWGoogleAdManager::InterCheck() const {
  return store().getText(stored::Ads) == "on" && interstitialAd && interstitialAd->isLoaded();
}

void PWGoogleAdManager::unavailable() {
  auto& alert = object().addComponent<PWAlertView>();
  alert.ClearAlerts();
  alert.CreateAlertView("ad currently unavailable", "close");
}

void PWGoogleAdManager::ShowInterstitialAd(bool incrementCounter, bool, bool showDialog) {
  if (!allowed()) return;
  trace("Show Inter");
  if (incrementCounter) {
    store().setInt(stored::CurrentAdCounter, currentAdCounter_ = engine::Store::saturatedAdd(currentAdCounter_, 1));
    store().save();
  }
  if (!interstitialAd) {
    if (showDialog && !incrementCounter) unavailable();
    return;
  }
  if (!interstitialAd->isLoaded()) {
    trace("Inter not loaded");
    if (showDialog) unavailable();
    reportEvent(*this, "app_inter_ad_show_fail_load");
    return;
  }
  if (incrementCounter && currentAdCounter_ < showAdFrequency) return;
  interstitialAd->show();
  currentAdCounter_ = 0;
  store().setInt(stored::CurrentAdCounter, 0);
  store().save();
  reportEvent(*this, "app_inter_ad_show");
}

}  // namespace game
