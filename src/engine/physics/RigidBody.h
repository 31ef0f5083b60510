#pragma once
#include "engine/data/Describable.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A physics body on its object. With every axis frozen it is held where the game puts it;
// otherwise the physics world moves it.
class RigidBody final : public Component {
 public:
  static void describe(TypeBuilder<RigidBody>& t);
  void awake() override;

  float mass = 1.f;
  bool useGravity = true;
  int32_t constraints = 0;  // a mask of Freeze flags

  void setMass(float m);
  void setUseGravity(bool on);
  void setConstraints(int32_t frozen);
  void applyImpulse(glm::vec3 impulse);
  glm::vec3 velocity() const;

 private:
  PhysicsWorld* world_ = nullptr;
  PhysicsWorld::Handle handle_ = 0;
};

// A capsule-shaped collider along a local axis (0 = x, 1 = y, 2 = z); height is the whole
// length, both caps included, in world units.
class CapsuleCollider : public Component {
 public:
  static void describe(TypeBuilder<CapsuleCollider>& t);
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  float radius = 0.5f;
  float height = 2.f;
  int32_t direction = 1;
  glm::vec3 center{0.f};

 private:
  PhysicsWorld* world_ = nullptr;
  PhysicsWorld::Handle handle_ = 0;
};

}  // namespace engine
