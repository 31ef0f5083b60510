/*
 * Orbits a bit about the ring centre while drawing it onto the ring. start looks up the game
 * manager and the centre and, unless the bit is queued, places it at ringPoint; update then eases
 * it towards that point and rotates it frame by frame. Movement, direction changes and speed
 * changes are all ignored while RotateEnabled is off or once the round has failed, but a passed
 * round keeps turning.
 */
#include "round/RotateAroundCirc.h"

#include "engine/data/Registry.h"

#include <algorithm>

#include "engine/Engine.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "round/Motion.h"

namespace game {

void RotateAroundCirc::describe(engine::TypeBuilder<RotateAroundCirc>& t) {
  t.field("PWGameManagerObj", &RotateAroundCirc::PWGameManagerObj)
      .field("target", &RotateAroundCirc::target)
      .field("axis", &RotateAroundCirc::axis)
      .field("radius", &RotateAroundCirc::radius, engine::above(0, 100))
      .field("rotationSpeed", &RotateAroundCirc::rotationSpeed, engine::between(-3600, 3600))
      .field("RotateEnabled", &RotateAroundCirc::RotateEnabled)
      .field("NextQueuePos", &RotateAroundCirc::NextQueuePos)
      .field("GoLeft", &RotateAroundCirc::GoLeft)
      .field("DistTravelled", &RotateAroundCirc::DistTravelled);
}

glm::vec3 RotateAroundCirc::ringPoint() const {
  const glm::vec3 c = target->position();
  const glm::vec3 p = object().position();
  const glm::vec3 d = safeNormalize(p - c);
  // With the centre at the origin, a bit at (3, 0, 4) and a radius of 40, the direction is (0.6,
  // 0, 0.8) and the point is (24, 0, 32).
  return {c.x + d.x * radius, p.y, c.z + d.z * radius};
}

void RotateAroundCirc::start() {
  PWGameManagerObj = find<PWGameManager>();
  target = findWithTag("CircCentreRef");
  // Queue bits are placed by the round controller.
  if (auto helper = find<BitHelper>(); helper && helper->inQueue(object())) return;
  if (target) object().setPosition(ringPoint());
}

bool RotateAroundCirc::roundFailed() const {
  auto* gm = PWGameManagerObj.lock();
  // Without a manager the round counts as not failed, so the bit can still orbit.
  return gm && gm->GameOver && !gm->LevelPassed;
}

void RotateAroundCirc::update() {
  if (roundFailed() || !RotateEnabled) return;
  DistTravelled += 0.1f;  // per frame, whatever the frame time
  const float dt = time().deltaTime;
  engine::SceneObject& self = object();
  // The pull towards the ring is limited to one unit per second, so a bit off the ring drifts onto
  // it.
  self.setPosition(moveTowards(self.position(), ringPoint(), dt * 1.f));
  rotateAround(self, target->position(), GoLeft ? -axis : axis, rotationSpeed * dt);
}

void RotateAroundCirc::ChangeDir() {
  if (!roundFailed() && RotateEnabled) GoLeft = !GoLeft;
}

void RotateAroundCirc::ChangeSpeed(float newSpeed) {
  if (!roundFailed() && RotateEnabled) rotationSpeed = newSpeed;
}

}  // namespace game
