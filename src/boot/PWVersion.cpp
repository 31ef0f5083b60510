/*
 * Shows the app's version in the text label on its object and counts presses on it. LabelPressed()
 * counts up to kTapsToReset, then resetApp() writes the default settings, saves them and shows an
 * alert.
 */
#include "boot/PWVersion.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "state/PWVersioning.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "views/PWAlertView.h"
#include "views/PressFeedback.h"
#include "state/StoredKeys.h"

namespace game {

void PWVersion::describe(engine::TypeBuilder<PWVersion>& t) {
  t.field("DEBUG_MODE", &PWVersion::DEBUG_MODE)
      .field("tapCount", &PWVersion::tapCount)
      .method("UpdateTextLabel", &PWVersion::UpdateTextLabel)
      .method("LabelPressed", &PWVersion::LabelPressed);
}

void PWVersion::start() {
  copyDebugFlag();
  trace("Start");
  UpdateTextLabel();
}

void PWVersion::UpdateTextLabel() {
  auto versioning = find<PWVersioning>();
  auto* label = object().getComponent<engine::TextLabel>();
  if (versioning && label) label->text = versioning->version;
}

void PWVersion::LabelPressed() {
  // Presses 1 to 10 return here; the 11th goes on and sets the count back to 0, so another reset
  // takes 11 more. No time limit applies between presses.
  if (++tapCount < kTapsToReset) return;
  trace("Reset App");
  tapCount = 0;
  resetApp();
}

void PWVersion::resetApp() {
  engine::Store& s = store();
  s.setText(stored::Sound, "on");
  s.setText(stored::Email, "off");
  s.setText(stored::Push, "off");
  s.setText(stored::Vibration, "on");
  s.setText(stored::Ads, "on");
  s.setText(stored::Analytics, "on");
  s.setText(stored::Language, "english");
  // Score holds the level number, so progress restarts at level 1, not 0.
  s.setInt(stored::Score, 1);
  s.setText(stored::LastScore, "");
  s.setText(stored::LastLevelResult, "");
  s.save();
  PressFeedback::ClickAndVibrate(*this);
  PWAlertView::Show(object(), "prefs reset");
}

}  // namespace game
