#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// Keeps the persistent services object alive across scene loads, silences the platform's
// log output for the whole run, and clears the app's notifications on focus and quit. Its
// debug switch is its own, never the app-wide flag.
class PWDDOL : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWDDOL>& t);
  void awake() override;
  void onAppPause(bool paused) override;
  void onAppFocus(bool focused) override;
  void onAppQuit() override;

  void ClearNotifications();
};

}  // namespace game
