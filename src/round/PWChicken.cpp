#include "round/PWChicken.h"

#include "app/PWPreferences.h"
#include "engine/Engine.h"

namespace game {

void PWChicken::describe(engine::TypeBuilder<PWChicken>& t) {
  t.field("DEBUG_MODE", &PWChicken::DEBUG_MODE)
      .field("pwP", &PWChicken::pwP)
      .field("CharAnimator", &PWChicken::CharAnimator)
      .field("parentObj", &PWChicken::parentObj)
      .field("rotInc", &PWChicken::rotInc)
      .field("rotCheck", &PWChicken::rotCheck)
      .method("EnterSit", &PWChicken::EnterSit)
      .method("EnterWalking", &PWChicken::EnterWalking)
      .method("ExitAll", &PWChicken::ExitAll);
}

void PWChicken::start() {
  pwP = find<PWPreferences>();
  if (auto* prefs = pwP.lock()) DEBUG_MODE = prefs->DEBUG_MODE;
  if (auto* animator = object().getComponent<engine::Animator>()) CharAnimator = animator->ref<engine::Animator>();
}

void PWChicken::setParameter(const char* name, bool value) {
  if (auto* animator = CharAnimator.lock()) animator->setBool(name, value);
}

void PWChicken::trace(const char* operation) const {
  if (DEBUG_MODE) logLine(operation);
}

void PWChicken::EnterPlaying() {
  trace("EnterPlaying");
  setParameter("Playing", true);
}
void PWChicken::EnterSitting() {
  trace("EnterSitting");
  setParameter("Sitting", true);
}
void PWChicken::EnterSit() {
  trace("EnterSit");
  setParameter("Sit", true);
}
void PWChicken::EnterWalking() {
  trace("EnterWalking");
  setParameter("Walking", true);
}
void PWChicken::EnterChecking() {
  trace("EnterChecking");
  rotCheck = true;  // "Checking" is set once the turn has ended
}
void PWChicken::ExitPlaying() { setParameter("Playing", false); }
void PWChicken::ExitSitting() { setParameter("Sitting", false); }
void PWChicken::ExitSit() { setParameter("Sit", false); }
void PWChicken::ExitWalking() { setParameter("Walking", false); }
void PWChicken::ExitChecking() { setParameter("Checking", false); }

void PWChicken::ExitAll() {
  trace("ExitAll");
  if (auto* animator = CharAnimator.lock()) animator->stopPlayback();
  ExitPlaying();
  ExitSitting();
  ExitSit();
  ExitWalking();
  ExitChecking();
}

}  // namespace game
