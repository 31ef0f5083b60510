/*
 * Opens the notice from its template with a message and a callback, and on dismissal destroys its
 * object and then runs the callback.
 */
#include "services/PWShareNotice.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "views/PressFeedback.h"

namespace game {

void PWShareNotice::describe(engine::TypeBuilder<PWShareNotice>& t) {
  t.field("messageLabel", &PWShareNotice::messageLabel).method("Dismiss", &PWShareNotice::Dismiss);
}

void PWShareNotice::Show(engine::Engine& engine, const std::string& message, std::function<void()> dismissed) {
  auto copy = engine.instantiate(kTemplate);
  auto* notice = copy ? copy->getComponent<PWShareNotice>() : nullptr;
  if (!notice) {
    // Without its notice the share must still end, or the game would stay paused.
    engine.log().write("PWShareNotice", "the notice " + std::string(kTemplate) + " is missing");
    if (dismissed) dismissed();
    return;
  }
  if (auto* label = notice->messageLabel.lock()) label->text = message;
  notice->dismissed = std::move(dismissed);
}

void PWShareNotice::Dismiss() {
  PressFeedback::ClickAndVibrate(*this);
  // Taken out before destroy(), since the callback is a member of the notice. Clearing it makes a
  // second Dismiss() run nothing: a moved-from std::function may still hold a target.
  auto then = std::move(dismissed);
  dismissed = nullptr;
  engine().destroy(object());
  if (then) then();
}

}  // namespace game
