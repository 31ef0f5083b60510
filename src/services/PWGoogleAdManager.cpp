/*
 * Takes ads from the stored switches to a shown interstitial and its replacement. start() reads
 * the test devices and the saved counter, Setup() initialises the ads service, and its callback
 * HandleInitCompleteAction() posts the first requests and marks ads as settled in PWConfig.
 * Requests go out only when the switches read "on" and allowed() sees that mark, so Setup() has to
 * come first. Ad events return through the callbacks built by events(), which hold a weak
 * reference and do nothing once this component is gone.
 */
#include "services/PWGoogleAdManager.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/store/Store.h"
#include "platform/Environment.h"
#include "services/PWFirebaseManager.h"
#include "state/BuildSettings.h"

#include <nlohmann/json.hpp>
#include "state/PWConfig.h"
#include "state/PWPreferences.h"
#include "views/PWAlertView.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

platform::Platform adPlatform(const engine::Component& c) {
  auto* environment = c.services().get<platform::Environment>();
  return environment ? environment->platform() : platform::Platform::Android;
}

// Gives an empty list when the key is missing or isn't an array, and skips items that aren't
// strings: ["a", 5, "b"] gives a and b.
std::vector<std::string> textList(const nlohmann::json& section, const char* key) {
  std::vector<std::string> list;
  auto it = section.find(key);
  if (it == section.end() || !it->is_array()) return list;
  for (const auto& item : *it)
    if (item.is_string()) list.push_back(item.get<std::string>());
  return list;
}

}  // namespace

void PWGoogleAdManager::describe(engine::TypeBuilder<PWGoogleAdManager>& t) {
  t.field("levelFails", &PWGoogleAdManager::levelFails)
      .field("showAdFrequency", &PWGoogleAdManager::showAdFrequency)
      .field("bannerAdAndroid", &PWGoogleAdManager::bannerAdAndroid)
      .field("bannerAdApple", &PWGoogleAdManager::bannerAdApple)
      .field("interstitialAdAndroid", &PWGoogleAdManager::interstitialAdAndroid)
      .field("interstitialAdApple", &PWGoogleAdManager::interstitialAdApple)
      .field("rewardedInterstitialAdAndroid", &PWGoogleAdManager::rewardedInterstitialAdAndroid)
      .field("rewardedInterstitialAdApple", &PWGoogleAdManager::rewardedInterstitialAdApple);
}

platform::AdsService* PWGoogleAdManager::service() const { return services().get<platform::AdsService>(); }

// Only the exact text "on" counts, so an empty value reads as off. That is why start() stores "on"
// for the main switch when it finds it empty.
bool PWGoogleAdManager::switchedOn(const char* key) const { return store().getText(key) == "on"; }

void PWGoogleAdManager::start() {
  copyDebugFlag();
  trace("Start");
  const nlohmann::json settings = BuildSettings::section(engine(), "PWGoogleAdManager");
  testDevicesAndroid = textList(settings, "testDevicesAndroid");
  testDevicesApple = textList(settings, "testDevicesApple");
  if (store().getText(stored::Ads).empty()) {
    store().setText(stored::Ads, "on");
    store().save();
  }
  // The count carries on from the last run; a negative stored value is ignored and the count stays
  // at 0.
  if (store().getInt(stored::CurrentAdCounter) >= 0) currentAdCounter_ = store().getInt(stored::CurrentAdCounter);
}

void PWGoogleAdManager::Setup() {
  auto config = find<PWConfig>();
  if (config && config->adsSetForRelease) return;
  if (!switchedOn(stored::Ads)) {
    trace("Ads not running");
    // With ads off the question is settled at once, without the service. Later requests still
    // stop, because they check the switch as well as this mark.
    if (config) config->adsSetForRelease = true;
    return;
  }
  trace("Ads will Initialise");
  trace("bannerAdAndroid: " + bannerAdAndroid);
  trace("bannerAdApple: " + bannerAdApple);
  trace("interstitialAdAndroid: " + interstitialAdAndroid);
  trace("interstitialAdApple: " + interstitialAdApple);
  try {
    if (config) config->adsInitialising = true;
    auto* ads = service();
    // Thrown so that a missing service ends like a failing one: traced below, with allowed() still
    // false.
    if (!ads) throw engine::Error("no ads service");
    ads->setPauseAppWhileShowing(true);
    platform::AdRequestConfiguration request;
    request.testDevices = {"SIMULATOR"};
    // The simulator entry comes first and the platform's list is added after it, so two iOS ids
    // give three entries. A platform other than iOS uses the Android list.
    const auto& devices = adPlatform(*this) == platform::Platform::IOS ? testDevicesApple : testDevicesAndroid;
    request.testDevices.insert(request.testDevices.end(), devices.begin(), devices.end());
    ads->setRequestConfiguration(request);
    trace("Initialising");
    auto self = ref<PWGoogleAdManager>();
    ads->initialise([self] {
      if (auto* me = self.lock()) me->HandleInitCompleteAction();
    });
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

void PWGoogleAdManager::HandleInitCompleteAction() {
  trace("AdMob Running ====================================");
  trace(std::string("AdMob Version: ") + kAdsVersion);
  auto config = find<PWConfig>();
  if (config) config->adsInitialising = false;
  if (adPlatform(*this) == platform::Platform::IOS)
    trace(config && config->iosenabledIDFA ? "IDFA Enabled" : "IDFA Not Enabled");
  auto self = ref<PWGoogleAdManager>();
  // The first requests are posted to the engine, not made inside this callback. They pass
  // allowed() only once adsSetForRelease is set, which the last line here does.
  engine().post([self] {
    if (auto* me = self.lock()) {
      me->startRoutine(me->RequestAdaptiveBannerThread());
      me->startRoutine(me->RequestAndLoadInterstitialAdThread());
    }
  });
  if (config) config->adsSetForRelease = true;
}

engine::Routine PWGoogleAdManager::RequestAdaptiveBannerThread() {
  RequestAdaptiveBanner();
  co_await engine::nextFrame();
}

engine::Routine PWGoogleAdManager::RequestAndLoadInterstitialAdThread() {
  RequestAndLoadInterstitialAd();
  co_await engine::nextFrame();
}

bool PWGoogleAdManager::allowed() const {
  auto config = find<PWConfig>();
  return config && config->adsSetForRelease;
}

// Picks the id for the running platform. An id still at "unused" is traced but returned all the
// same; platforms other than Android and iOS get "unused" with no trace.
std::string PWGoogleAdManager::unitFor(const std::string& android, const std::string& apple, const char* kind) const {
  switch (adPlatform(*this)) {
    case platform::Platform::Android:
      if (android == "unused") trace(std::string("Request Android ") + kind + " ID Null");
      return android;
    case platform::Platform::IOS:
      if (apple == "unused") trace(std::string("Request Apple ") + kind + " ID Null");
      return apple;
    default: return "unused";
  }
}

// fullScreen is captured in the callbacks, so only the interstitial, which passes true, holds and
// releases the input. The banner shares the remaining handling.
platform::AdEvents PWGoogleAdManager::events(bool fullScreen) {
  auto self = ref<PWGoogleAdManager>();
  platform::AdEvents e;
  e.loaded = [self] {
    if (auto* me = self.lock()) me->HandleOnAdLoaded();
  };
  e.failedToLoad = [self](const std::string& error) {
    if (auto* me = self.lock()) me->HandleOnAdFailedToLoad(error);
  };
  e.opened = [self, fullScreen] {
    if (auto* me = self.lock()) {
      if (fullScreen) me->holdInput();
      me->HandleOnAdOpened();
    }
  };
  e.closed = [self, fullScreen] {
    if (auto* me = self.lock()) {
      // Input is released before the handler runs, since HandleOnAdClosed() returns early when ads
      // are switched off and the cover must go in that case too.
      if (fullScreen) me->releaseInput();
      me->HandleOnAdClosed();
    }
  };
  return e;
}

void PWGoogleAdManager::requestBanner(const char*) {
  // A refused request only hides a banner that already exists; the object stays, so ShowBanner()
  // can bring it back once the switches are on.
  if (!(switchedOn(stored::Ads) && switchedOn(stored::BannerAds) && allowed())) {
    HideBanner();
    return;
  }
  trace("Request Banner");
  const std::string unit = unitFor(bannerAdAndroid, bannerAdApple, "Banner");
  // The old banner goes before a new one is made, so at most one is held. Without a service there
  // is then none.
  DestroyBannerAd();
  auto* ads = service();
  if (!ads) return;
  bannerView = ads->createBanner(unit, engine().screenWidth, events(false));
  bannerView->load();
}

void PWGoogleAdManager::RequestAdaptiveBanner() { requestBanner("adaptive"); }
void PWGoogleAdManager::RequestBannerAd() { requestBanner("smart"); }

void PWGoogleAdManager::ShowBanner() {
  if (switchedOn(stored::Ads) && switchedOn(stored::BannerAds) && bannerView) bannerView->show();
}

void PWGoogleAdManager::HideBanner() {
  if (bannerView) bannerView->hide();
}

void PWGoogleAdManager::DestroyBannerAd() {
  if (bannerView) bannerView->destroy();
  bannerView.reset();
}

void PWGoogleAdManager::RequestAndLoadInterstitialAd() {
  if (!(switchedOn(stored::Ads) && switchedOn(stored::InterAds) && allowed())) return;
  trace("Request Inter");
  const std::string unit = unitFor(interstitialAdAndroid, interstitialAdApple, "Interstitial");
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd.reset();
  auto* ads = service();
  if (!ads) return;
  interstitialAd = ads->createInterstitial(unit, events(true));
  interstitialAd->load();
}

bool PWGoogleAdManager::InterCheck() const {
  return switchedOn(stored::Ads) && interstitialAd && interstitialAd->isLoaded();
}

void PWGoogleAdManager::unavailable() {
  PWAlertView::Show(object(), "ad currently unavailable");
}

// Counted calls raise the counter and show the ad once it reaches showAdFrequency; uncounted calls
// show a loaded ad at once. With a frequency of 10 and a count of 0, calls 1 to 9 return and the
// tenth shows the ad and resets the count. If no ad is loaded on the tenth, the count stays at 10
// and the next counted call that finds one loaded shows it.
void PWGoogleAdManager::ShowInterstitialAd(bool incrementCounter, bool, bool showDialog) {
  if (!(switchedOn(stored::Ads) && switchedOn(stored::InterAds) && allowed())) return;
  trace("Show Inter");
  if (incrementCounter) {
    currentAdCounter_ = engine::Store::saturatedAdd(currentAdCounter_, 1);
    store().setInt(stored::CurrentAdCounter, currentAdCounter_);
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

void PWGoogleAdManager::DestroyInterstitialAd() {
  trace("Destroy Inter");
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd.reset();
}

void PWGoogleAdManager::HandleOnAdLoaded() {
  if (!DEBUG_MODE) return;
  trace("HandleAdLoaded event received");
  if (bannerView) {
    trace("Width: " + std::to_string(bannerView->widthPixels()));
    trace("Height: " + std::to_string(bannerView->heightPixels()));
    trace("Banner: " + bannerView->responseInfo());
  }
  if (interstitialAd) trace("Inter: " + interstitialAd->responseInfo());
}

void PWGoogleAdManager::HandleOnAdFailedToLoad(const std::string& error) {
  trace("HandleFailedToReceiveAd event received with message: " + error);
}

void PWGoogleAdManager::holdInput() {
  // A second opened event keeps the cover already up; replacing adCover_ would lose the reference
  // needed to remove the first.
  if (holdsInput()) return;
  // Under this persistent object, so a scene load behind the ad does not drop the hold.
  adCover_ = engine().instantiate(kAdCoverTemplate, {}, {1, 0, 0, 0}, &object());
}

void PWGoogleAdManager::releaseInput() {
  if (auto* cover = adCover_.lock()) engine().destroy(*cover);
  adCover_ = {};
}

void PWGoogleAdManager::HandleOnAdOpened() {
  trace("HandleAdOpened event received");
  if (auto* alert = object().getComponent<PWAlertView>()) alert->ClearAlerts();
}

void PWGoogleAdManager::HandleOnAdClosed() {
  if (!switchedOn(stored::Ads)) return;
  trace("HandleAdClosed event received");
  RequestAndLoadInterstitialAd();
}

void PWGoogleAdManager::HandleOnAdLeavingApplication() { trace("HandleAdLeftApplication event received"); }

void AdsCheck::describe(engine::TypeBuilder<AdsCheck>&) {}

void AdsCheck::start() {
  // Tests for "off" rather than for the lack of "on", so an empty value, as before the ad
  // manager's first start, leaves the object visible.
  if (store().getText(stored::Ads) == "off") object().setActive(false);
}

}  // namespace game
