#include "services/PWFirebaseManager.h"

#include "engine/Engine.h"
#include "platform/Analytics.h"

namespace game {

void PWFirebaseManager::describe(engine::TypeBuilder<PWFirebaseManager>& t) {
  t.field("DEBUG_MODE", &PWFirebaseManager::DEBUG_MODE).field("firebaseInitialized", &PWFirebaseManager::firebaseInitialized);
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
