#pragma once
#include <glm/glm.hpp>

#include <cmath>

#include "desktop/CameraView.h"

// A camera at `eye` turned straight at `target`, level with the world's up, its vertical field
// of view `fovDegrees` wide over a width x height picture.
inline desktop::CameraView lookingAt(const glm::vec3& eye, const glm::vec3& target, float fovDegrees, int width, int height,
                                     float nearClip = 0.1f) {
  desktop::CameraView view;
  view.eye = eye;
  view.forward = glm::normalize(target - eye);
  view.right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), view.forward));
  view.up = glm::cross(view.forward, view.right);
  view.tanHalfFov = std::tan(glm::radians(fovDegrees));
  view.nearClip = nearClip;
  view.width = width;
  view.height = height;
  return view;
}
