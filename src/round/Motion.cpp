/*
 * Vector and rotation steps for moving scene objects, each handling zero length before it divides.
 */
#include "round/Motion.h"

namespace game {

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  // With a step of 3 towards 10, 0 becomes 3 and 8 becomes 10.
  if (distance <= maxStep || distance == 0.f) return to;
  return from + delta / distance * maxStep;
}

glm::vec3 safeNormalize(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 0.f ? v / length : glm::vec3(0.f);
}

void rotateAround(engine::SceneObject& object, glm::vec3 centre, glm::vec3 axis, float degrees) {
  const float length = glm::length(axis);
  if (length == 0.f) return;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), axis / length);
  // Turning the offset from centre keeps the object's distance to it.
  object.setPosition(centre + turn * (object.position() - centre));
  object.setRotation(turn * object.rotation());
}

}  // namespace game
