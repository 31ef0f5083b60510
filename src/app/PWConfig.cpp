/*
 * Ties the six PWConfig members to the names they carry in the type description; each name is
 * spelled exactly like its member.
 */
#include "app/PWConfig.h"

namespace game {

void PWConfig::describe(engine::TypeBuilder<PWConfig>& t) {
  t.field("gameFormat", &PWConfig::gameFormat)
      .field("rateAndroidURL", &PWConfig::rateAndroidURL)
      .field("rateiOSURL", &PWConfig::rateiOSURL)
      .field("adsInitialising", &PWConfig::adsInitialising)
      .field("adsSetForRelease", &PWConfig::adsSetForRelease)
      .field("gameServicesSetForRelease", &PWConfig::gameServicesSetForRelease);
}

}  // namespace game
