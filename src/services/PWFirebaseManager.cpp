#include "services/PWFirebaseManager.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "platform/Analytics.h"
#include "state/StoredKeys.h"

namespace game {

void PWFirebaseManager::describe(engine::TypeBuilder<PWFirebaseManager>& t) {
  t.field("DEBUG_MODE", &PWFirebaseManager::DEBUG_MODE)
      .field("firebaseInitialized", &PWFirebaseManager::firebaseInitialized)
      .field("testExceptions", &PWFirebaseManager::testExceptions)
      .method("Setup", &PWFirebaseManager::Setup);
}

void PWFirebaseManager::start() {
  copyDebugFlag();
  trace("Start");
  if (store().getText(stored::Analytics).empty()) {
    store().setText(stored::Analytics, "on");
    store().save();
  }
}

void PWFirebaseManager::Setup() {
  const std::string analytics = store().getText(stored::Analytics);
  if (!analytics.empty() && analytics != "on") {
    trace("Not initialising");
    if (auto config = find<PWConfig>()) {
      config->adsSetForRelease = true;
      config->analyticsSetForRelease = true;
    }
    return;
  }
  trace("Firebase will initialise");
  // The services are there when the platform has an analytics service; the answer comes
  // back on the main thread, as the real check's does.
  const int32_t status = services().get<platform::Analytics>() ? kAvailable : kUnavailableOther;
  auto self = ref<PWFirebaseManager>();
  engine().post([self, status] {
    if (auto* me = self.lock()) me->dependenciesChecked(status);
  });
}

void PWFirebaseManager::dependenciesChecked(int32_t status) {
  dependencyStatus = status;
  if (status == kAvailable)
    InitializeFirebase();
  else
    trace("Could not resolve all Firebase dependencies: UnavailableOther");
  if (auto config = find<PWConfig>()) config->analyticsSetForRelease = true;
}

void PWFirebaseManager::InitializeFirebase() {
  try {
    trace("Firebase Running");
    FetchData();
    firebaseInitialized = true;
  } catch (const std::exception& e) {
    trace(std::string("Exception: ") + e.what());
  }
}

void PWFirebaseManager::FetchData() {
  fetchingData_ = true;
  trace("Fetching data...");
  auto self = ref<PWFirebaseManager>();
  engine().post([self] {
    if (auto* me = self.lock()) me->fetchFailed();
  });
}

// What a fetch without a remote-configuration client comes to: nothing is applied, and the
// ads question is settled for the run, as after any failed fetch.
void PWFirebaseManager::fetchFailed() {
  fetchingData_ = false;
  trace("Fetch complete");
  trace("Fetch failed for unknown reason");
  settleAds();
}

void PWFirebaseManager::settleAds() {
  if (auto config = find<PWConfig>()) config->adsSetForRelease = true;
}

void PWFirebaseManager::LogFirebaseAnalyticsEvent(const std::string& logA, const std::string& logB) {
  if (!firebaseInitialized) return;  // dropped, not queued
  try {
    auto* analytics = services().get<platform::Analytics>();
    if (!analytics) throw engine::Error("no analytics service");
    analytics->logEvent(logA, logB, 1.0);
  } catch (const std::exception& e) {
    logLine(std::string("Exception: ") + e.what());
  }
}

void reportEvent(const engine::Component& caller, const std::string& name) {
  if (auto analytics = caller.find<PWFirebaseManager>()) analytics->LogFirebaseAnalyticsEvent(name, name);
}

}  // namespace game
