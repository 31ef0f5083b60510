/*
 * Widens the camera's view when a ring would overflow the screen's width. Each update refreshes
 * the list of ring meshes, records everything the view depends on in seen_, and stops there if
 * that equals fitted_, the state of the last fitting. Otherwise it samples points around each
 * visible ring, takes the wider of the designed and the needed angle, and sets the camera.
 */
#include "round/StageFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"

namespace game {

void StageFit::describe(engine::TypeBuilder<StageFit>& t) { t.field("sideMargin", &StageFit::sideMargin, engine::between(0, 0.5)); }

void StageFit::refreshRingCandidates() {
  // Rings come and go with levels; looking again only when meshes were made or destroyed keeps
  // the frames in between from walking every bit's mesh.
  const uint64_t changes = engine().instanceChanges<engine::MeshRenderer>();
  // candidatesAt_ starts with all bits set, so the first call gets past this check and fills the
  // list.
  if (changes == candidatesAt_) return;
  candidatesAt_ = changes;
  candidates_.clear();
  for (engine::MeshRenderer* m : engine().allInstances<engine::MeshRenderer>())
    if (m->shape == "ring") candidates_.push_back(m);
}

void StageFit::describeStage(const engine::Camera& camera, Stage& into) const {
  const auto& e = engine();
  into.screenWidth = e.screenWidth;
  into.screenHeight = e.screenHeight;
  into.camera = &camera;
  into.eye = camera.object().position();
  into.turn = camera.object().rotation();
  into.nearClip = camera.nearClip;
  into.fieldOfView = camera.fieldOfView;
  into.sideMargin = sideMargin;
  into.rings.clear();
  for (const engine::MeshRenderer* m : candidates_) {
    // The list also holds hidden rings, so visibility is tested here each frame, as showing or
    // hiding one creates no mesh.
    if (m->shape != "ring" || !m->enabled() || !m->object().activeInHierarchy()) continue;
    into.rings.push_back({m, m->size, m->object().position(), m->object().worldPose().scale});
  }
}

float StageFit::neededTanHalfFov(const Stage& stage) const {
  const glm::vec3 right = stage.turn * glm::vec3(1, 0, 0), forward = stage.turn * glm::vec3(0, 0, 1);
  float widest = 0.f;  // the largest sideways offset over depth of any point on a ring
  constexpr int kSamples = 32;
  for (const RingPlace& r : stage.rings) {
    // A ring's size holds its two radii (x, z) and its tube's (y).
    const float rx = (r.size.x + r.size.y) * r.scale.x, rz = (r.size.z + r.size.y) * r.scale.z;
    for (int i = 0; i < kSamples; ++i) {
      const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kSamples;
      const glm::vec3 d = r.position + glm::vec3(rx * std::cos(a), 0.f, rz * std::sin(a)) - stage.eye;
      const float depth = glm::dot(d, forward);
      // Points at or behind the near plane are skipped, as a zero or negative depth would spoil
      // the ratio.
      if (depth > stage.nearClip) widest = std::max(widest, std::abs(glm::dot(d, right)) / depth);
    }
  }
  const float aspect = static_cast<float>(std::max(1, stage.screenWidth)) / static_cast<float>(std::max(1, stage.screenHeight));
  // The horizontal half tangent is the vertical one times the aspect. For widest 0.5 on a 9:16
  // screen with margin 0.04 this gives 0.5 / (0.5625 * 0.96), about 0.926, or a view of about 85.6
  // degrees.
  return widest / (aspect * (1.f - stage.sideMargin));
}

void StageFit::update() {
  auto camera = find<engine::Camera>();
  if (!camera) return;
  // Taken once, before the first widening; read later, it would be an already widened angle and
  // the view could not narrow again.
  if (designedFov_ < 0.f) designedFov_ = camera->fieldOfView;
  refreshRingCandidates();
  describeStage(*camera, seen_);
  if (fittings_ > 0 && seen_ == fitted_) return;
  const float designed = std::tan(glm::radians(designedFov_) * 0.5f);
  const float needed = std::max(designed, neededTanHalfFov(seen_));
  camera->fieldOfView = glm::degrees(2.f * std::atan(needed));
  std::swap(fitted_, seen_);
  // The snapshot held the angle from before the fitting; without the new one, the next frame would
  // see a change and fit again.
  fitted_.fieldOfView = camera->fieldOfView;
  ++fittings_;
}

}  // namespace game
