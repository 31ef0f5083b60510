#include "boot/PWVersion.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "state/PWVersioning.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "views/PWAlertView.h"
#include "views/PressFeedback.h"

namespace game {

void PWVersion::describe(engine::TypeBuilder<PWVersion>& t) {
  t.field("DEBUG_MODE", &PWVersion::DEBUG_MODE)
      .field("tapCount", &PWVersion::tapCount)
      .method("UpdateTextLabel", &PWVersion::UpdateTextLabel)
      .method("LabelPressed", &PWVersion::LabelPressed);
}

void PWVersion::start() {
  copyDebugFlag(*this, pwP, DEBUG_MODE);
  if (DEBUG_MODE) logLine("Start");
  UpdateTextLabel();
}

void PWVersion::UpdateTextLabel() {
  auto versioning = find<PWVersioning>();
  auto* label = object().getComponent<engine::TextLabel>();
  if (versioning && label) label->text = versioning->version;
}

void PWVersion::LabelPressed() {
  if (++tapCount < kTapsToReset) return;
  if (DEBUG_MODE) logLine("Reset App");
  tapCount = 0;
  resetApp();
}

void PWVersion::resetApp() {
  engine::Store& s = store();
  s.setText("sound", "on");
  s.setText("email", "off");
  s.setText("push", "off");
  s.setText("vibration", "on");
  s.setText("ads", "on");
  s.setText("analytics", "on");
  s.setText("language", "english");
  s.setInt("score", 1);
  s.setText("lastscore", "");
  s.setText("lastlevelresult", "");
  s.save();
  PressFeedback::ClickAndVibrate(*this);
  PWAlertView::Show(object(), "prefs reset");
}

}  // namespace game
