#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWGameManager;

// Keeps one bit on the ring and turns it about the ring centre while it orbits, counting
// how long it has orbited; a bit that has orbited less breaks when two bits touch.
class RotateAroundCirc : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<RotateAroundCirc>& t);
  void start() override;
  void update() override;

  void ChangeDir();
  void ChangeSpeed(float newSpeed);
  // The point of the ring nearest to the bit, at the bit's own height.
  glm::vec3 ringPoint() const;

  engine::Ref<PWGameManager> PWGameManagerObj;
  engine::Ref<engine::SceneObject> target;
  glm::vec3 axis{0.f};
  float radius = 40.f;
  float rotationSpeed = 40.f;
  bool RotateEnabled = false;
  glm::vec3 NextQueuePos{0.f};
  bool GoLeft = false;
  float DistTravelled = 0.f;

 private:
  bool roundFailed() const;
};

}  // namespace game
