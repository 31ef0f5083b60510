#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"
#include "platform/Ads.h"
#include "state/TracedComponent.h"

namespace game {

// The ads: a banner at the bottom of the screen and a full-screen interstitial kept loaded
// and shown once every showAdFrequency counted requests, only while the stored ad switches
// are on and the ads question is settled for the run.
class PWGoogleAdManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWGoogleAdManager>& t);
  void start() override;

  void Setup();
  void HandleInitCompleteAction();
  engine::Routine RequestAdaptiveBannerThread();
  engine::Routine RequestAndLoadInterstitialAdThread();
  void RequestAdaptiveBanner();
  void RequestBannerAd();
  void ShowBanner();
  void HideBanner();
  void DestroyBannerAd();
  void RequestAndLoadInterstitialAd();
  // An interstitial is loaded and ads are on.
  bool InterCheck() const;
  void ShowInterstitialAd(bool incrementCounter, bool rewardOnShow, bool showDialog);
  void DestroyInterstitialAd();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& error);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  static constexpr const char* kAdsVersion = "6.1.2";
  // While a full-screen ad is up it holds the input as a dialog does: an empty cover above
  // every canvas, so neither presses nor keys reach the round or the menu behind the ad.
  static constexpr const char* kAdCoverTemplate = "PW/PWPrefabs/PWFullScreenAdCover";
  bool holdsInput() const { return static_cast<bool>(adCover_.lock()); }

  std::shared_ptr<platform::BannerAd> bannerView;
  std::shared_ptr<platform::Interstitial> interstitialAd;
  int32_t levelFails = 0;
  int32_t showAdFrequency = 10;
  std::string bannerAdAndroid = "unused";
  std::string bannerAdApple = "unused";
  std::string interstitialAdAndroid = "unused";
  std::string interstitialAdApple = "unused";
  std::string rewardedInterstitialAdAndroid = "unused";
  std::string rewardedInterstitialAdApple = "unused";
  // Test devices of the ads service, a setting of the build.
  std::vector<std::string> testDevicesAndroid;
  std::vector<std::string> testDevicesApple;

 private:
  bool allowed() const;
  bool switchedOn(const char* key) const;
  void requestBanner(const char* size);
  std::string unitFor(const std::string& android, const std::string& apple, const char* kind) const;
  // fullScreen: the interstitial's, which hold the input from opening to closing.
  platform::AdEvents events(bool fullScreen);
  platform::AdsService* service() const;
  void unavailable();
  void holdInput();
  void releaseInput();
  int32_t currentAdCounter_ = 0;
  engine::Ref<engine::SceneObject> adCover_;
};

// Hides its own object while ads are switched off.
class AdsCheck : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<AdsCheck>& t);
  void start() override;
};

}  // namespace game
