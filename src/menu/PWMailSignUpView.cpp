/*
 * Runs the address form from typing to sending. start finds the field and the go button by tag and
 * hangs callbacks on them; those callbacks and the button's action meet in goSelected, which sends
 * an address on to SubmitEmail and empties the field for other text. SubmitEmail shrinks the view
 * to nothing instead of destroying it, so ShowMailViewAgain can bring the same object back. The
 * close methods differ in whether they click and whether they put the settings toggle back.
 */
#include "menu/PWMailSignUpView.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "engine/ui/TextField.h"
#include "flow/PWGameManager.h"
#include "menu/EmailPattern.h"
#include "menu/PWMailChimpSubscriber.h"
#include "menu/PWSettingsMenu.h"
#include "round/PWTouchManager.h"
#include "state/StoredKeys.h"
#include "views/PWAlertView.h"
#include "views/PressFeedback.h"

namespace game {

void PWMailSignUpView::describe(engine::TypeBuilder<PWMailSignUpView>& t) {
  t.field("DEBUG_MODE", &PWMailSignUpView::DEBUG_MODE)
      .field("pwP", &PWMailSignUpView::pwP)
      .method("CloseMailView", &PWMailSignUpView::CloseSelected);
}

bool PWMailSignUpView::IsEmail(const std::string& email) { return IsEmailAddress(email); }

// The button reference is taken before the field is wired, because the field's callbacks go
// through showGoButton, which does nothing without it.
void PWMailSignUpView::start() {
  copyDebugFlag();
  goButton_ = findWithTag(kGoTag);
  showGoButton(false);
  auto field = findWithTag(kFieldTag);
  if (auto* o = field.lock())
    if (auto* f = o->getComponent<engine::TextField>()) {
      field_ = f->ref<engine::TextField>();
      wireField(*f);
    }
  if (auto* o = goButton_.lock())
    if (auto* button = o->getComponent<engine::Button>()) {
      auto self = ref<PWMailSignUpView>();
      // The action holds a reference that is locked on each press, so a press after the view is
      // gone ends quietly. A lost field counts as empty text.
      button->addAction([self] {
        auto* me = self.lock();
        auto* f = me ? me->field_.lock() : nullptr;
        if (!me) return;
        me->trace("Go selected");
        me->goSelected(f ? f->text : "");
      });
    }
}

void PWMailSignUpView::wireField(engine::TextField& f) {
  auto self = ref<PWMailSignUpView>();
  f.onValueChanged = [self](const std::string& text) {
    if (auto* me = self.lock()) {
      me->trace("Input field changed: " + text);
      me->showGoButton(IsEmail(text));
    }
  };
  f.onSubmit = [self](const std::string& text) {
    if (auto* me = self.lock()) {
      me->trace("Submit");
      me->goSelected(text);
    }
  };
  // Selecting the field empties it, so typing starts afresh.
  f.onSelect = [self] {
    auto* me = self.lock();
    if (!me) return;
    me->trace("Selected");
    if (auto* field = me->field_.lock()) field->setText("");
  };
  f.onDeselect = [self] {
    if (auto* me = self.lock()) me->trace("Deselected");
  };
}

// The check is repeated here because the field's submit arrives without passing the go button.
// Text such as "abc" is no address, so it clears the field and sends nothing.
void PWMailSignUpView::goSelected(const std::string& text) {
  submitString = text;
  if (IsEmail(submitString)) {
    SubmitEmail();
  } else if (auto* f = field_.lock()) {
    f->setText("");
  }
}

// Hides by a zero x scale; y and z stay as they are, so showing again needs just x back at 1.
void PWMailSignUpView::showGoButton(bool shown) {
  if (auto* go = goButton_.lock()) {
    go->local.scale.x = shown ? 1.f : 0.f;
  }
}

void PWMailSignUpView::SubmitEmail() {
  trace("Submit Email");
  PressFeedback::Click(*this);
  HideMailView();
  if (auto* f = field_.lock()) f->deselect();
  auto& alerts = object().addComponent<PWAlertView>();
  alerts.ClearAlerts();
  alerts.CreateProgressView("processing");
  auto* subscriber = object().getComponent<PWMailChimpSubscriber>();
  // A later attempt reuses the subscriber already on this object.
  if (!subscriber) subscriber = &object().addComponent<PWMailChimpSubscriber>();
  // The address is copied out first, since submitString is emptied before the call that needs it.
  const std::string address = submitString;
  submitString.clear();
  subscriber->Subscribe(address);
}

void PWMailSignUpView::HideMailView() { object().local.scale = glm::vec3(0.f); }

void PWMailSignUpView::ShowMailViewAgain(const std::string& address) {
  object().local.scale = glm::vec3(1.f);
  if (auto* f = field_.lock()) {
    f->setText(address);
    f->activate();
  }
}

void PWMailSignUpView::CloseMailView(bool sound) { close(sound, true); }

void PWMailSignUpView::CloseMailViewFast() { close(true, false); }

void PWMailSignUpView::close(bool sound, bool touchSettings) {
  trace("Close Selected");
  if (sound) PressFeedback::ClickAndVibrate(*this);
  // Puts the e-mail toggle back to off, stored and without animation, when the settings content is
  // on screen. CloseMailViewFast skips this and leaves the toggle alone.
  if (touchSettings)
    if (auto content = findWithTag("SettingsContent"))
      if (auto settings = find<PWSettingsMenu>()) settings->emailTogglePressed(true, true, true);
  // Scene 3 is the round (PWMainMenu::kGameScene). A round already on its end screen is not
  // resumed.
  if (store().getInt(stored::SceneNumber) == 3)
    if (auto game = find<PWGameManager>(); game && !game->EndScreen) game->ResumeGame();
  if (auto touch = find<PWTouchManager>()) touch->ShowPromo = false;
  engine().destroy(object());
}

void PWMailSignUpInputField::describe(engine::TypeBuilder<PWMailSignUpInputField>&) {}

void PWMailSignUpInputField::start() {
  // Does nothing on an object without a text field.
  if (auto* f = object().getComponent<engine::TextField>()) f->contentType = "email";
}

}  // namespace game
