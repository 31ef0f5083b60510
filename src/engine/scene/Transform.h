#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Local placement of a scene object relative to its parent.
struct Transform {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};

  glm::mat4 matrix() const;
};

// Euler angles in degrees, applied about z, then x, then y (yaw last), the usual order for
// a y-up world; eulerFromQuat returns each angle in [0, 360).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);

}  // namespace engine
