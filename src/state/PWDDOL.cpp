/*
 * Reacts to the app's lifecycle: waking keeps the object and turns log output off, gaining focus
 * and quitting both clear notifications through one method, and pausing or losing focus only
 * traces.
 */
#include "state/PWDDOL.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "platform/Notifications.h"

namespace game {

void PWDDOL::describe(engine::TypeBuilder<PWDDOL>& t) {
  t.field("DEBUG_MODE", &PWDDOL::DEBUG_MODE).method("ClearNotifications", &PWDDOL::ClearNotifications);
}

void PWDDOL::awake() {
  engine().markPersistent(object());
  log().outputEnabled = false;
}

void PWDDOL::onAppPause(bool) { trace("App Entered Background"); }

void PWDDOL::onAppFocus(bool focused) {
  if (!focused) {
    trace("App Out of Focus");
    return;
  }
  trace("App Focus");
  ClearNotifications();
}

void PWDDOL::onAppQuit() {
  trace("App Quit");
  ClearNotifications();
}

void PWDDOL::ClearNotifications() {
  // Catching here keeps a standard exception from the lookup or from cancelAll out of the focus
  // and quit callbacks; it becomes a log line.
  try {
    auto* centre = services().get<platform::Notifications>();
    if (!centre) throw engine::Error("no notification centre on this platform");
    centre->cancelAll();
  } catch (const std::exception& e) {
    logLine(std::string("Exception: ") + e.what());  // written whatever the debug flag says
  }
}

}  // namespace game
