#include "services/PWShareApp.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"

namespace game {

void PWShareApp::describe(engine::TypeBuilder<PWShareApp>& t) {
  t.field("DEBUG_MODE", &PWShareApp::DEBUG_MODE)
      .field("shareText", &PWShareApp::shareText)
      .field("shareSubject", &PWShareApp::shareSubject)
      .method("ShareThisApp", &PWShareApp::ShareThisApp);
}

void PWShareApp::start() { copyDebugFlag(); }

void PWShareApp::ShareThisApp() {
  trace("Share App");
  logLine("the share sheet is not part of this build; nothing was shared");
}

}  // namespace game
