/*
 * Fills the build's addresses from the settings file at start, driven by one table of keys and
 * member pointers. The table serves both the type description and the loading, so a key is spelt
 * the same in both. start runs the loading last, after the debug flag is copied and the frame rate
 * is set.
 */
#include "state/PWConfig.h"

#include "engine/data/Registry.h"

#include "state/BuildSettings.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"

namespace game {

namespace {

struct Address {
  const char* key;
  // A pointer to member, so one row works for whichever PWConfig it is applied to.
  std::string PWConfig::*field;
};

// A new address needs a row here as well as its field in the class; without the row it is neither
// described nor loaded.
constexpr Address kAddresses[] = {
    {"shareiOSURL", &PWConfig::shareiOSURL},
    {"shareAndroidURL", &PWConfig::shareAndroidURL},
    {"rateiOSURL", &PWConfig::rateiOSURL},
    {"rateAndroidURL", &PWConfig::rateAndroidURL},
    {"moreAppsWebURL", &PWConfig::moreAppsWebURL},
    {"shareInstagram", &PWConfig::shareInstagram},
    {"shareFacebook", &PWConfig::shareFacebook},
    {"shareTwitter", &PWConfig::shareTwitter},
    {"shareYouTube", &PWConfig::shareYouTube},
    {"shareTikTok", &PWConfig::shareTikTok},
    {"merchShopURL", &PWConfig::merchShopURL},
    {"privacyURL", &PWConfig::privacyURL},
    {"termsURL", &PWConfig::termsURL},
    {"creditsURL", &PWConfig::creditsURL},
    {"supportEmail", &PWConfig::supportEmail},
};

}  // namespace

void PWConfig::describe(engine::TypeBuilder<PWConfig>& t) {
  t.field("DEBUG_MODE", &PWConfig::DEBUG_MODE)
      .field("pwP", &PWConfig::pwP)
      .field("adsSetForRelease", &PWConfig::adsSetForRelease)
      .field("analyticsSetForRelease", &PWConfig::analyticsSetForRelease)
      .field("gameServicesSetForRelease", &PWConfig::gameServicesSetForRelease)
      .field("iosenabledIDFA", &PWConfig::iosenabledIDFA)
      .field("adsInitialising", &PWConfig::adsInitialising);
  for (const Address& a : kAddresses) t.field(a.key, a.field);
  t.field("gameFormat", &PWConfig::gameFormat);
}

void PWConfig::start() {
  copyDebugFlag();
  time().targetFrameRate = kTargetFrameRate;
  trace("Start");
  applyBuildSettings();
}

void PWConfig::applyBuildSettings() {
  const auto settings = BuildSettings::section(engine(), "PWConfig");
  // A missing key or a value of another kind leaves the field as it was: "termsURL": 5 is logged,
  // while an absent termsURL passes silently.
  for (const Address& a : kAddresses) {
    if (!settings.contains(a.key)) continue;
    if (settings[a.key].is_string())
      this->*a.field = settings[a.key].get<std::string>();
    else
      logLine(std::string(BuildSettings::kFile) + ": " + a.key + " is not a text; keeping " + (this->*a.field));
  }
}

}  // namespace game
