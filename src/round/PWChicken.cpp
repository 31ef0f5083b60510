/*
 * Drives chickens through boolean switches on an engine::Animator. The Enter methods set a switch
 * at once, except EnterChecking(), which raises rotCheck and leaves update() to turn the parent
 * object, start the path follower and then set "Checking". Entering a pose does not clear the
 * others, so callers leave the old one through its Exit method or ExitAll(). Two smaller
 * components set up decorative chickens once, in start().
 */
#include "round/PWChicken.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include <random>

#include "engine/Engine.h"

namespace game {

void PWChicken::describe(engine::TypeBuilder<PWChicken>& t) {
  t.field("DEBUG_MODE", &PWChicken::DEBUG_MODE)
      .field("pwP", &PWChicken::pwP)
      .field("CharAnimator", &PWChicken::CharAnimator)
      .field("pF", &PWChicken::pF)
      .field("parentObj", &PWChicken::parentObj)
      .field("rotInc", &PWChicken::rotInc)
      .field("rotCheck", &PWChicken::rotCheck)
      .method("EnterSit", &PWChicken::EnterSit)
      .method("EnterWalking", &PWChicken::EnterWalking)
      .method("ExitAll", &PWChicken::ExitAll);
}

void PWChicken::start() {
  copyDebugFlag();
  // An animator on this object replaces the described reference; without one, the described
  // reference stays.
  if (auto* animator = object().getComponent<engine::Animator>()) CharAnimator = animator->ref<engine::Animator>();
}

void PWChicken::update() {
  if (!rotCheck) return;
  rotInc += 0.75f;  // the turn speeds up every frame
  engine::SceneObject* turning = parentObj.lock();
  if (!turning) return;
  const glm::vec3 euler = engine::eulerFromQuat(turning->rotation());
  // A heading of 180 or less ends the turn at once. From 270 with rotInc at 0, the frames give
  // 269.25, 267.75, 265.5 and so on, taking about 15 frames to reach 180.
  if (euler.y > 180.f) {
    turning->setRotation(engine::quatFromEuler({euler.x, euler.y - rotInc, euler.z}));
    return;
  }
  rotCheck = false;
  if (auto* follower = pF.lock()) {
    follower->move = true;
    follower->distanceTravelled = 0.f;
  }
  setParameter("Checking", true);
}

void PWChicken::setParameter(const char* name, bool value) {
  // Without a live animator the switch is dropped silently, so the Enter and Exit methods can be
  // called regardless.
  if (auto* animator = CharAnimator.lock()) animator->setBool(name, value);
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

namespace game {

void PWChickenBackground::describe(engine::TypeBuilder<PWChickenBackground>& t) {
  t.field("DEBUG_MODE", &PWChickenBackground::DEBUG_MODE).field("pwP", &PWChickenBackground::pwP);
}

void PWChickenBackground::start() {
  copyDebugFlag();
  if (auto* animator = object().getComponent<engine::Animator>()) {
    CharAnimator = animator->ref<engine::Animator>();
    animator->setBool("Playing", true);
  }
}

void RandomChicken::start() {
  // Seeded by the object, so the same scene always looks the same.
  std::mt19937 random(static_cast<uint32_t>(object().id() * 2654435761u));
  // The heading is drawn before the size from the same generator; swapping the two draws would
  // change how each chicken looks. Pitch and roll are kept, while the scale is replaced.
  const glm::vec3 euler = engine::eulerFromQuat(object().rotation());
  object().setRotation(engine::quatFromEuler({euler.x, std::uniform_real_distribution<float>(0.f, 360.f)(random), euler.z}));
  const float s = std::uniform_real_distribution<float>(0.0015f, 0.005f)(random);
  object().local.scale = glm::vec3(s);
}

}  // namespace game
