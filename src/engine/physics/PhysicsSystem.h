#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Engine;
class SceneObject;

// Ties the physics world to the scene: held bodies follow their objects, simulated ones move
// their objects, and contacts found in a step reach the components of both objects after
// Bullet has finished, so a handler may switch colliders off or release bodies safely.
class PhysicsSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem();

  // Runs as many fixed steps as the scaled frame time has accumulated.
  void advance(float scaledDeltaTime);
  void step(float dt);
  PhysicsWorld::Handle entryFor(SceneObject& object);
  void forget(SceneObject& object);
  PhysicsWorld& world() { return *world_; }
  uint64_t stepsTaken() const { return steps_; }

 private:
  void deliver(const std::vector<PhysicsWorld::Contact>& contacts, bool begin);

  struct Entry {
    std::weak_ptr<SceneObject> object;
    PhysicsWorld::Handle handle;
  };
  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::map<uint64_t, Entry> entries_;  // by object id: a stable order for every step
  float accumulator_ = 0.f;
  uint64_t steps_ = 0;
  std::vector<PhysicsWorld::Contact> begins_, stays_;
};

}  // namespace engine
