/*
 * Enables the service components and then loads the menu scene. start() only copies the debug flag
 * and traces; the work waits until EnableRequiredScripts() is called, directly or by its
 * registered method name. A component that is not found is logged and the rest still go ahead.
 */
#include "boot/PWSplash.h"

#include "engine/data/Registry.h"

#include "views/PWConnectivity.h"
#include "state/PWEnvironment.h"
#include "state/PWPreferences.h"
#include "state/PWVersioning.h"
#include "engine/Engine.h"
#include "feedback/PWAudioManager.h"
#include "flow/PWLevelManager.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "services/PWGooglePlayServices.h"
#include "services/PWShareApp.h"
#include "menu/PWMoreApps.h"
#include "menu/PWRateApp.h"
#include "views/PWTheming.h"

namespace game {

void PWSplash::describe(engine::TypeBuilder<PWSplash>& t) {
  t.field("PWAppManagerObj", &PWSplash::PWAppManagerObj)
      .field("DEBUG_MODE", &PWSplash::DEBUG_MODE)
      .method("EnableRequiredScripts", &PWSplash::EnableRequiredScripts);
}

void PWSplash::start() {
  copyDebugFlag();
  trace("Enable");
}

// T must be a registered type: when no component is found, the log line takes the name from T's
// registry entry, which is dereferenced unchecked.
template <class T>
void PWSplash::switchOn() {
  if (auto component = find<T>())
    component->setEnabled(true);
  else
    logLine("no " + engine().registry().byType(typeid(T))->name + " on the services object");
}

void PWSplash::EnableRequiredScripts() {
  trace("Script Loading Started");
  switchOn<PWAudioManager>();
  if (auto* host = PWAppManagerObj.lock())
    host->addComponent<PWGooglePlayServices>();
  else
    logLine("no services object to carry the leaderboards");
  switchOn<PWCredits>();
  switchOn<PWVersioning>();
  switchOn<PWFirebaseManager>();
  switchOn<PWGoogleAdManager>();
  switchOn<PWMoreApps>();
  switchOn<PWShareApp>();
  switchOn<PWRateApp>();
  switchOn<PWEnvironment>();
  switchOn<PWTheming>();
  switchOn<PWConnectivity>();
  trace("Script Loading Complete");
  // Requested last, after every service has been switched on or logged as not found.
  engine().loadScene("PWMenu");
}

}  // namespace game
