#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "platform/Messaging.h"
#include "platform/RemoteConfig.h"
#include "state/TracedComponent.h"

namespace game {

class RemoteSettings;

// The online services' component: their set-up at boot, the remote configuration fetched
// then and every 120 seconds and applied to the stored settings and the components that use
// it, the analytics events (sent only once the services run), push messaging and the
// crash-report test.
class PWFirebaseManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWFirebaseManager>& t);
  void start() override;
  void update() override;

  void Setup();
  void InitializeFirebase();
  void FetchData();
  void FetchComplete(platform::FetchOutcome outcome);
  void LogFirebaseAnalyticsEvent(const std::string& logA, const std::string& logB);
  void SetupCloudMessaging();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const platform::PushMessage& message);

  static constexpr int kAvailable = 0;
  static constexpr int kUnavailableOther = 7;
  static constexpr float kFetchSeconds = 120.f;
  static constexpr int kFramesBetweenTestErrors = 60;

  int32_t dependencyStatus = kUnavailableOther;
  bool firebaseInitialized = false;
  int32_t updatesBeforeException = 0;
  bool testExceptions = false;
  bool fetchingData = false;
  float FetchTimer = 0.f;

 private:
  void dependenciesChecked(int32_t status);
  void fetchFailed(const platform::FetchInfo& info);
  void applyRemoteValues(const RemoteSettings& values);
  void applyAdsSwitch(const RemoteSettings& values);
  void storeIfSet(const char* key, const std::string& value);
  void storeSwitch(const char* key, const std::string& value);
  void testCrashReporting();
  void showNotice(const platform::PushMessage& message);
  void settleAds();
  platform::RemoteConfig& remoteConfig() const;
};

// Reports an analytics event under its own name, when the scene has an analytics component.
void reportEvent(const engine::Component& caller, const std::string& name);

}  // namespace game
