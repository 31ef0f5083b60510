#pragma once
#include <string>

#include "engine/data/Registry.h"

namespace game {

// Per-build settings and the services' readiness flags, on the persistent services object.
class PWConfig : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWConfig>& t);

  std::string gameFormat = "Levels";
  std::string rateAndroidURL = "https://play.example.com/store/apps/details?id=com.example.wobblet";
  std::string rateiOSURL = "https://apps.example.com/app/wobblet/id000000000";
  bool adsInitialising = false;
  bool adsSetForRelease = false;
  bool gameServicesSetForRelease = false;
};

}  // namespace game
