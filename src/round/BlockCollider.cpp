/*
 * Turns contacts between two objects tagged "Bit" into the end of the round. The begin callback
 * also handles the visible effects, then both callbacks reach endRound(), whose GameOver flag on
 * the shared game manager makes later contacts return early in either.
 */
#include "round/BlockCollider.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "round/RotateAroundCirc.h"

namespace game {

void BlockCollider::describe(engine::TypeBuilder<BlockCollider>& t) {
  t.field("DEBUG_MODE", &BlockCollider::DEBUG_MODE)
      .field("pwP", &BlockCollider::pwP)
      .field("PWGameManagerObj", &BlockCollider::PWGameManagerObj)
      .field("partS", &BlockCollider::partS)
      .field("Fragments", &BlockCollider::Fragments);
}

void BlockCollider::start() {
  copyDebugFlag();
  PWGameManagerObj = find<PWGameManager>();
  // partS keeps its described value when no child has a particle effect.
  if (auto* effect = object().getComponentInChildren<engine::ParticleEffect>()) partS = effect->ref<engine::ParticleEffect>();
}

// A bit with no orbit component counts as 0, so it compares as behind one that has travelled 12.5.
static float distTravelled(const engine::SceneObject& bit) {
  auto* orbit = bit.getComponent<RotateAroundCirc>();
  return orbit ? orbit->DistTravelled : 0.f;
}

void BlockCollider::onContactBegin(const engine::Contact& contact) {
  auto* gm = PWGameManagerObj.lock();
  if (!gm || gm->GameOver) return;
  trace("onContactBegin");
  engine::SceneObject* other = contact.other.lock();
  if (object().tag != "Bit" || !other || other->tag != "Bit") return;
  // The test is strict: at equal distances this bit stays whole and only its mass changes.
  if (distTravelled(object()) < distTravelled(*other)) {
    Break();
  } else if (auto* body = object().getComponent<engine::RigidBody>()) {
    body->setMass(1.f);
  }
  if (auto* effect = partS.lock()) effect->play();
  endRound();
}

void BlockCollider::onContactStay(const engine::Contact& contact) {
  auto* gm = PWGameManagerObj.lock();
  engine::SceneObject* other = contact.other.lock();
  if (!gm || gm->GameOver || object().tag != "Bit" || !other || other->tag != "Bit") return;
  endRound();
}

void BlockCollider::endRound() {
  // The flag goes up before Failed() runs, so a contact reported from then on stops at the guards
  // above.
  if (auto* gm = PWGameManagerObj.lock()) gm->GameOver = true;
  if (auto helper = find<BitHelper>()) helper->Failed();
}

void BlockCollider::Break() {
  if (auto* mesh = object().getComponent<engine::MeshRenderer>()) mesh->setEnabled(false);
  if (auto* collider = object().getComponent<engine::CapsuleCollider>()) collider->setEnabled(false);
  for (auto& ref : Fragments) {
    engine::SceneObject* fragment = ref.lock();
    if (!fragment) continue;
    // A fragment without a rigid body is still shown, but nothing here makes it fall.
    fragment->setActive(true);
    auto* body = fragment->getComponent<engine::RigidBody>();
    if (!body) continue;
    body->setConstraints(0);
    body->setUseGravity(true);
    body->applyImpulse({0.f, -5000.f, 0.f});
  }
}

}  // namespace game
