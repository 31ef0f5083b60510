#include "round/StageFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"

namespace game {

void StageFit::describe(engine::TypeBuilder<StageFit>& t) { t.field("sideMargin", &StageFit::sideMargin, engine::between(0, 0.5)); }

float StageFit::neededTanHalfFov(const engine::Camera& camera) const {
  const engine::SceneObject& eye = camera.object();
  const glm::quat turn = eye.rotation();
  const glm::vec3 right = turn * glm::vec3(1, 0, 0), forward = turn * glm::vec3(0, 0, 1);
  float widest = 0.f;  // the largest sideways offset over depth of any point on a ring
  constexpr int kSamples = 32;
  for (engine::MeshRenderer* m : engine().findAll<engine::MeshRenderer>()) {
    if (m->shape != "ring" || !m->enabled()) continue;
    // A ring's size holds its two radii (x, z) and its tube's (y).
    const glm::vec3 scale = m->object().worldPose().scale;
    const float rx = (m->size.x + m->size.y) * scale.x, rz = (m->size.z + m->size.y) * scale.z;
    for (int i = 0; i < kSamples; ++i) {
      const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kSamples;
      const glm::vec3 d = m->object().position() + glm::vec3(rx * std::cos(a), 0.f, rz * std::sin(a)) - eye.position();
      const float depth = glm::dot(d, forward);
      if (depth > camera.nearClip) widest = std::max(widest, std::abs(glm::dot(d, right)) / depth);
    }
  }
  const auto& e = engine();
  const float aspect = static_cast<float>(std::max(1, e.screenWidth)) / static_cast<float>(std::max(1, e.screenHeight));
  return widest / (aspect * (1.f - sideMargin));
}

void StageFit::update() {
  auto camera = find<engine::Camera>();
  if (!camera) return;
  if (designedFov_ < 0.f) designedFov_ = camera->fieldOfView;
  const float designed = std::tan(glm::radians(designedFov_) * 0.5f);
  const float needed = std::max(designed, neededTanHalfFov(*camera));
  camera->fieldOfView = glm::degrees(2.f * std::atan(needed));
}

}  // namespace game
