#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/data/Describable.h"

namespace game {

// Gives a round's end its weight on screen, inside the time the round already waits before it
// moves on: a title pops in (confetti falls as the round controller drops it), the screen
// flashes in the outcome's colour, the ring and the sky ease towards it, and on a fail the
// floor cracks under the broken bit and the title shakes. It only draws: the round's delays,
// the stored outcome and the game manager's steps are those of the round controller.
class OutcomeStage : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<OutcomeStage>& t);
  void update() override;

  engine::Ref<engine::SceneObject> passBanner;
  engine::Ref<engine::SceneObject> failBanner;
  engine::Ref<engine::SceneObject> flash;  // a full-screen image; its colour's alpha is its peak
  std::string crackTemplate = "PW/Effects/Crack";
  float easeSeconds = 0.6f;   // the ring and sky's colour change
  float popSeconds = 0.35f;   // the title's pop and the crack's spread
  float flashSeconds = 0.7f;
  float shakeWidth = 28.f;    // reference units the fail title swings

  // Seconds since the outcome was decided; negative before.
  float sinceOutcome() const { return since_; }
  // The crack laid on a fail; none before or on a pass.
  const engine::Ref<engine::SceneObject>& crack() const { return crack_; }
  // The share of the colour change done, 0 to 1.
  float eased() const;
  // Every effect has played out; the stage no longer changes anything.
  bool still() const { return still_; }

 private:
  void begin(bool passed);
  void animate();
  void crackUnderBrokenBit();  // a no-op without a template
  void recolourRing(float u);

  bool begun_ = false;
  bool passed_ = false;
  bool settled_ = false;
  bool still_ = false;  // every effect has ended, so the frames no longer touch the scene
  static constexpr float kStillSwing = 0.01f;  // reference units: far below a pixel
  float since_ = -1.f;
  glm::vec4 ringFrom_{0.f}, ringTo_{0.f};
  glm::vec4 skyFrom_{0.f}, skyTo_{0.f};
  float flashPeak_ = 0.f;
  glm::vec2 bannerAt_{0.f};
  engine::Ref<engine::SceneObject> crack_;
};

}  // namespace game
