#pragma once
#include <string>

#include "engine/data/Registry.h"

namespace game {

// The online services' component; here the analytics events, which are sent only once the
// services have been set up.
class PWFirebaseManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWFirebaseManager>& t);
  void LogFirebaseAnalyticsEvent(const std::string& logA, const std::string& logB);

  bool DEBUG_MODE = false;
  bool firebaseInitialized = false;
};

// Reports an analytics event under its own name, when the scene has an analytics component.
void reportEvent(const engine::Component& caller, const std::string& name);

}  // namespace game
