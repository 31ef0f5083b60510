/*
 * Connects body and collider settings on scene objects to entries in the physics world. Each
 * awake() fetches the world and the entry for its object, then pushes the component's fields into
 * it. Until then world_ is null, so the setters only store their value for awake() to hand over.
 * Afterwards they store it and forward it at once.
 */
#include "engine/physics/RigidBody.h"

#include "engine/data/Registry.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  // Mass 0 is a body that never moves; a negative one would not be a body at all.
  t.field("mass", &RigidBody::mass, between(0, 1e6)).field("useGravity", &RigidBody::useGravity).field("constraints", &RigidBody::constraints);
}

void RigidBody::awake() {
  world_ = &engine().physics().world();
  handle_ = engine().physics().entryFor(object());
  world_->setRigidBody(handle_, mass, useGravity, static_cast<uint8_t>(constraints));
}

void RigidBody::setMass(float m) {
  mass = m;
  if (world_) world_->setMass(handle_, m);
}

void RigidBody::setUseGravity(bool on) {
  useGravity = on;
  if (world_) world_->setUseGravity(handle_, on);
}

void RigidBody::setConstraints(int32_t frozen) {
  constraints = frozen;
  if (!world_) return;
  // A body let go starts from where the game last put it.
  world_->setPose(handle_, Pose{object().position(), object().rotation()});
  // The Freeze flags fill the low six bits, so narrowing the mask to eight loses none of them.
  world_->setFrozen(handle_, static_cast<uint8_t>(frozen));
}

void RigidBody::applyImpulse(glm::vec3 impulse) {
  // Unlike the setters, an impulse has no field to wait in until awake(), so an early one is
  // refused.
  if (!world_) throw Error("impulse on a body that is not in the physics world yet");
  world_->applyImpulse(handle_, impulse);
}

glm::vec3 RigidBody::velocity() const { return world_ ? world_->velocity(handle_) : glm::vec3(0.f); }

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  // A capsule of radius 0 would never touch anything.
  t.field("radius", &CapsuleCollider::radius, above(0, 100))
      .field("height", &CapsuleCollider::height, between(0, 100))
      .field("direction", &CapsuleCollider::direction, between(0, 2))
      .field("center", &CapsuleCollider::center);
}

void CapsuleCollider::awake() {
  world_ = &engine().physics().world();
  handle_ = engine().physics().entryFor(object());
  // The world wants only the cylindrical middle: height 2 with radius 0.5 gives 1. A height below
  // both caps is clamped to 0, leaving a sphere.
  world_->setCapsule(handle_, radius, std::max(0.f, height - 2.f * radius), std::clamp(direction, 0, 2), center);
  // Enable hooks do not run before awake, so an earlier switch-off has to be passed on here.
  world_->setColliderEnabled(handle_, enabled());
}

void CapsuleCollider::onEnable() {
  if (world_) world_->setColliderEnabled(handle_, true);
}

void CapsuleCollider::onDisable() {
  if (world_) world_->setColliderEnabled(handle_, false);
}

}  // namespace engine
