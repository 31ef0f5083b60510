#pragma once
#include "engine/data/Describable.h"

namespace game {

// Keeps the persistent services object alive across scene loads, silences the platform's
// log output for the whole run, and clears the app's notifications on focus and quit.
class PWDDOL : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWDDOL>& t);
  void awake() override;
  void onAppPause(bool paused) override;
  void onAppFocus(bool focused) override;
  void onAppQuit() override;

  void ClearNotifications();

  // Its own value, never the app-wide flag.
  bool DEBUG_MODE = false;

 private:
  void trace(const char* line) const;
};

}  // namespace game
