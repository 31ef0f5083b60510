/*
 * Hands the launch scene over to PWSplash: start() finds it and calls EnableRequiredScripts(),
 * which ends by loading the menu scene. Without a PWSplash, no scene is loaded from here.
 */
#include "boot/PWLaunchCanvas.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "boot/PWSplash.h"
#include "engine/Engine.h"

namespace game {

void PWLaunchCanvas::describe(engine::TypeBuilder<PWLaunchCanvas>& t) {
  t.field("DEBUG_MODE", &PWLaunchCanvas::DEBUG_MODE).field("imageObj", &PWLaunchCanvas::imageObj);
}

void PWLaunchCanvas::start() {
  copyDebugFlag();
  trace("Start");
  if (auto splash = find<PWSplash>())
    splash->EnableRequiredScripts();
  else
    logLine("no PWSplash in the launch scene; the app stays here");
}

}  // namespace game
