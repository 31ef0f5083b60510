#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// translate * rotate * scale written out: the rotation's columns scaled, the position last.
// Every entry is the very number the three matrices multiplied give, without the products by
// the identity's zeros and ones.
glm::mat4 Transform::matrix() const {
  const glm::mat3 r = glm::mat3_cast(rotation);
  return {glm::vec4(r[0] * scale.x, 0.f), glm::vec4(r[1] * scale.y, 0.f), glm::vec4(r[2] * scale.z, 0.f),
          glm::vec4(position, 1.f)};
}

glm::mat4 composeAffine(const glm::mat4& outer, const glm::mat4& inner) {
  const glm::vec3 a0(outer[0]), a1(outer[1]), a2(outer[2]), a3(outer[3]);
  glm::mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = glm::vec4(a0 * inner[c][0] + a1 * inner[c][1] + a2 * inner[c][2], 0.f);
  m[3] = glm::vec4(a0 * inner[3][0] + a1 * inner[3][1] + a2 * inner[3][2] + a3, 1.f);
  return m;
}

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

static float wrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0.f) d += 360.f;
  if (d >= 360.f) d -= 360.f;
  return d;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // Inverse of R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = glm::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace engine
