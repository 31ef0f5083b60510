#include "menu/PWResetButton.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "views/PWAlertView.h"
#include "views/PressFeedback.h"

namespace game {

void PWResetButton::describe(engine::TypeBuilder<PWResetButton>& t) {
  t.method("ResetPressed", &PWResetButton::ResetPressed);
}

void PWResetButton::ResetPressed() {
  PressFeedback::ClickAndVibrate(*this);
  engine::Store& s = store();
  s.setText("sound", "on");
  s.setText("vibration", "on");
  s.setText("language", "english");
  s.setText("tutorialVideo", "toplay");
  s.setInt("passVidCounter", 1);
  s.setInt("failVidCounter", 1);
  s.setInt("score", 1);
  s.setInt("replayScore", 0);
  s.setText("lastscore", "");
  s.setText("lastlevelresult", "");
  s.save();
  PWAlertView::Show(object(), kConfirmation);
}

}  // namespace game
