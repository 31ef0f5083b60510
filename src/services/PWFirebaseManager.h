#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The online services' component: their set-up at boot and the analytics events, which are
// sent only once the services run. This build has no remote-configuration client, so every
// fetch ends as a failed one.
class PWFirebaseManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWFirebaseManager>& t);
  void start() override;

  void Setup();
  void InitializeFirebase();
  void FetchData();
  void LogFirebaseAnalyticsEvent(const std::string& logA, const std::string& logB);

  static constexpr int kAvailable = 0;
  static constexpr int kUnavailableOther = 7;

  int32_t dependencyStatus = kUnavailableOther;
  bool firebaseInitialized = false;
  bool testExceptions = false;

 private:
  void dependenciesChecked(int32_t status);
  void fetchFailed();
  void settleAds();
  bool fetchingData_ = false;
};

// Reports an analytics event under its own name, when the scene has an analytics component.
void reportEvent(const engine::Component& caller, const std::string& name);

}  // namespace game
