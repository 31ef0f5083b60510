#pragma once
#include <memory>
#include <string>

#include "engine/data/Describable.h"
#include "platform/Ads.h"
#include "state/TracedComponent.h"

namespace game {

// The full-screen ad between rounds, shown once every showAdFrequency counted requests, and
// only while the stored ad switches are on and the ads question is settled for the run.
class PWGoogleAdManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWGoogleAdManager>& t);
  void start() override;

  void RequestAndLoadInterstitialAd();
  // An interstitial is loaded and ads are on.
  bool InterCheck() const;
  void ShowInterstitialAd(bool incrementCounter, bool rewardOnShow, bool showDialog);

  std::shared_ptr<platform::Interstitial> interstitialAd;
  int32_t levelFails = 0;
  int32_t showAdFrequency = 10;
  std::string interstitialAdAndroid = "unused";
  std::string interstitialAdApple = "unused";

 private:
  bool allowed() const;
  void unavailable();
  int32_t currentAdCounter_ = 0;
};

}  // namespace game
