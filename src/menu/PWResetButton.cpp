/*
 * Overwrites the stored progress and preferences with fixed starting values, then shows a
 * confirmation.
 */
#include "menu/PWResetButton.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "views/PWAlertView.h"
#include "views/PressFeedback.h"
#include "state/StoredKeys.h"

namespace game {

void PWResetButton::describe(engine::TypeBuilder<PWResetButton>& t) {
  t.method("ResetPressed", &PWResetButton::ResetPressed);
}

void PWResetButton::ResetPressed() {
  PressFeedback::ClickAndVibrate(*this);
  engine::Store& s = store();
  // The notification and e-mail switches are not among the keys written here, so they keep their
  // values.
  s.setText(stored::Sound, "on");
  s.setText(stored::Vibration, "on");
  s.setText(stored::Language, "english");
  s.setText(stored::TutorialVideo, "toplay");
  s.setInt(stored::PassVidCounter, 1);
  s.setInt(stored::FailVidCounter, 1);
  s.setInt(stored::Score, 1);
  s.setInt(stored::ReplayScore, 0);
  s.setText(stored::LastScore, "");
  s.setText(stored::LastLevelResult, "");
  // One save after all the writes, and before the player is told that the reset is done.
  s.save();
  PWAlertView::Show(object(), kConfirmation);
}

}  // namespace game
