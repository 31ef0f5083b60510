#pragma once
#include <array>

#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"

namespace game {

// Poses a character made of simple parts from its engine::Animator's switches, by moving the parts'
// local transforms every frame: "Playing" bobs and pecks, "Sitting" or "Sit" lowers the body
// and hides the legs, "Walking" or "Checking" steps the legs and sways. The parts are found
// by name under the object ("Body", "Head", "WingL", "WingR", "LegL", "LegR"); a missing
// part is left out. Poses blend into each other instead of jumping.
class PoseAnimator : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PoseAnimator>& t);
  void start() override;
  void update() override;

  float pace = 2.2f;        // steps per second while walking
  float peckEvery = 1.6f;   // seconds between pecks while playing
  float sitDepth = 0.13f;   // how far the body sinks when sitting, in local units

  enum Pose { Playing, Sitting, Walking, PoseCount };
  float weight(Pose pose) const { return weights_[pose]; }

 private:
  enum Part { Body, Head, WingL, WingR, LegL, LegR, PartCount };
  struct Rest {
    engine::Ref<engine::SceneObject> object;
    engine::Transform pose;
  };
  void findParts();
  void blendTowards(const engine::Animator& animator, float dt);
  void place(Part part, const glm::vec3& offset, const glm::vec3& degrees);

  std::array<Rest, PartCount> parts_{};
  std::array<float, PoseCount> weights_{};
};

}  // namespace game
