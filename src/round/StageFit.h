#pragma once
#include "engine/data/Describable.h"

namespace engine {
class Camera;
}

namespace game {

// Frames the round for the screen it is played on: where a level's ring would not fit across
// a narrow screen, the camera's view widens (from the scene's own field of view, never
// narrower) until the whole ring shows with a margin at each side. Only the picture changes.
class StageFit : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<StageFit>& t);
  void update() override;

  // Kept clear at each side, as a fraction of the screen's half width.
  float sideMargin = 0.04f;

 private:
  // tan of half the vertical view that shows every ring across the screen.
  float neededTanHalfFov(const engine::Camera& camera) const;

  float designedFov_ = -1.f;
};

}  // namespace game
