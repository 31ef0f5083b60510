/*
 * Takes a snapshot of a camera's pose and lens, then uses it to turn world points into view space
 * and on into pixels. The snapshot does not follow the camera, so it has to be taken again when
 * the camera moves.
 */
#include "desktop/CameraView.h"

#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"

namespace desktop {

CameraView CameraView::of(const engine::Camera& camera, int width, int height) {
  CameraView v;
  const engine::SceneObject& object = camera.object();
  const glm::quat rotation = object.rotation();
  v.eye = object.position();
  if (auto* shake = object.getComponent<engine::CameraShake>()) v.eye += shake->offset();
  v.right = rotation * glm::vec3(1, 0, 0);
  v.up = rotation * glm::vec3(0, 1, 0);
  v.forward = rotation * glm::vec3(0, 0, 1);
  v.tanHalfFov = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  v.nearClip = camera.nearClip;
  v.farClip = camera.farClip;
  // At least one pixel each way, since unitsPerPixel divides by the height.
  v.width = std::max(1, width);
  v.height = std::max(1, height);
  return v;
}

glm::vec3 CameraView::directionToView(const glm::vec3& d) const {
  return {glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward)};
}

glm::vec3 CameraView::toView(const glm::vec3& world) const { return directionToView(world - eye); }

glm::mat4 CameraView::worldToView() const {
  glm::mat4 m(1.f);
  // glm indexes by column first, so the three axes become the rows of the rotation; the last
  // column then moves the eye to the origin.
  for (int column = 0; column < 3; ++column) {
    m[column][0] = right[column];
    m[column][1] = up[column];
    m[column][2] = forward[column];
  }
  m[3] = glm::vec4(-directionToView(eye), 1.f);
  return m;
}

std::optional<glm::vec2> CameraView::toPixel(const glm::vec3& world) const {
  const glm::vec3 p = toView(world);
  if (p.z < nearClip) return std::nullopt;
  return viewToPixel(p);
}

}  // namespace desktop
