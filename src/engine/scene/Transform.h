#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Local placement of a scene object relative to its parent.
struct Transform {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};

  // Translation * rotation * scale: an affine matrix, its last row (0, 0, 0, 1).
  glm::mat4 matrix() const;
};

// outer * inner for two affine matrices, summed in the order a full 4 x 4 product sums, so it
// gives the same numbers, with the terms a last row of (0, 0, 0, 1) makes zero left out.
glm::mat4 composeAffine(const glm::mat4& outer, const glm::mat4& inner);

// Euler angles in degrees, applied about z, then x, then y (yaw last), the usual order for
// a y-up world; eulerFromQuat returns each angle in [0, 360).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);

}  // namespace engine
