#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The online services' component: their set-up at boot and the analytics events, which are
// sent only once the services run. This build has no remote-configuration client, so every
// fetch ends as a failed one.
class PWFirebaseManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWFirebaseManager>& t);
  void start() override;

  void Setup();
  void InitializeFirebase();
  void FetchData();
  void LogFirebaseAnalyticsEvent(const std::string& logA, const std::string& logB);

  static constexpr int kAvailable = 0;
  static constexpr int kUnavailableOther = 7;

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  int32_t dependencyStatus = kUnavailableOther;
  bool firebaseInitialized = false;
  bool testExceptions = false;

 private:
  void dependenciesChecked(int32_t status);
  void fetchFailed();
  void settleAds();
  void trace(const std::string& line) const;
  bool fetchingData_ = false;
};

// Reports an analytics event under its own name, when the scene has an analytics component.
void reportEvent(const engine::Component& caller, const std::string& name);

}  // namespace game
