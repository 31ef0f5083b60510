#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/Describable.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace game {

// Frames the round for the screen it is played on: where a level's ring would not fit across
// a narrow screen, the camera's view widens (from the scene's own field of view, never
// narrower) until the whole ring shows with a margin at each side. Only the picture changes.
// The view is worked out again only when something it depends on has changed: the screen,
// the camera, or a ring's size, place or presence.
class StageFit : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<StageFit>& t);
  void update() override;

  // Kept clear at each side, as a fraction of the screen's half width.
  float sideMargin = 0.04f;

  // How many times the view has been worked out: once per change of what it depends on.
  uint64_t fittings() const { return fittings_; }

 private:
  struct RingPlace {
    const engine::MeshRenderer* ring;
    glm::vec3 size, position, scale;
    bool operator==(const RingPlace&) const = default;
  };
  // Everything the fitted view depends on.
  struct Stage {
    int screenWidth = 0, screenHeight = 0;
    const engine::Camera* camera = nullptr;
    glm::vec3 eye{0.f};
    glm::quat turn{1.f, 0.f, 0.f, 0.f};
    float nearClip = 0.f, fieldOfView = 0.f, sideMargin = 0.f;
    std::vector<RingPlace> rings;
    bool operator==(const Stage&) const = default;
  };

  void refreshRingCandidates();
  void describeStage(const engine::Camera& camera, Stage& into) const;
  // tan of half the vertical view that shows every ring across the screen.
  float neededTanHalfFov(const Stage& stage) const;

  float designedFov_ = -1.f;
  std::vector<const engine::MeshRenderer*> candidates_;  // every ring mesh, shown or not
  uint64_t candidatesAt_ = ~uint64_t{0};
  Stage fitted_, seen_;
  uint64_t fittings_ = 0;
};

}  // namespace game
