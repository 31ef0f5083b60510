#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace engine {
class Camera;
}

namespace desktop {

// A camera's perspective in the game's y-up world: it looks along its local +z with +x to
// the right of the screen, the field of view is vertical, and pixels count from the top-left.
struct CameraView {
  glm::vec3 eye{0.f};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  glm::vec3 forward{0, 0, 1};
  float tanHalfFov = 0.5f;
  float nearClip = 0.1f;
  float farClip = 100.f;
  int width = 1;
  int height = 1;
  bool operator==(const CameraView&) const = default;

  // The camera's world pose plus its shake, seen on a target of width x height pixels.
  static CameraView of(const engine::Camera& camera, int width, int height);

  // x to the right, y up, z the distance in front of the eye.
  glm::vec3 toView(const glm::vec3& world) const;
  glm::vec3 directionToView(const glm::vec3& world) const;
  // Pixel position (top-left origin) of a point in view space; z must be > 0.
  glm::vec2 viewToPixel(const glm::vec3& view) const {
    const float perDepth = pixelsPerUnit() / view.z;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return {0.5f * w + view.x * perDepth, 0.5f * h - view.y * perDepth};
  }
  // Pixels per world unit one unit in front of the eye, the same across and down.
  float pixelsPerUnit() const { return 0.5f * static_cast<float>(height) / tanHalfFov; }
  // World points to view space, as toView does.
  glm::mat4 worldToView() const;
  // Nothing for points behind the near plane.
  std::optional<glm::vec2> toPixel(const glm::vec3& world) const;
  // World units per pixel at this distance: keeps outlines the same width near and far.
  float unitsPerPixel(float depth) const { return 2.f * tanHalfFov * depth / static_cast<float>(height); }
};

}  // namespace desktop
