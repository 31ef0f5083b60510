#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// Per-build settings and the services' readiness flags, on the persistent services object.
// The addresses come from the build settings file at start.
class PWConfig : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWConfig>& t);
  void start() override;

  static constexpr int kTargetFrameRate = 300;

  bool adsSetForRelease = false;
  bool analyticsSetForRelease = false;
  bool gameServicesSetForRelease = false;
  bool iosenabledIDFA = false;
  bool adsInitialising = false;
  std::string shareiOSURL;
  std::string shareAndroidURL;
  std::string rateiOSURL;
  std::string rateAndroidURL;
  std::string moreAppsWebURL;
  std::string shareInstagram;
  std::string shareFacebook;
  std::string shareTwitter;
  std::string shareYouTube;
  std::string shareTikTok;
  std::string gameFormat = "Levels";
  // The studio's other addresses, settings of the build like the ten above.
  std::string merchShopURL;
  std::string privacyURL;
  std::string termsURL;
  std::string creditsURL;
  std::string supportEmail;

 private:
  void applyBuildSettings();
};

}  // namespace game
