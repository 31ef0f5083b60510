#pragma once
#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
}

namespace game {

// The quick fade into a scene: as the scene starts, the overlay tagged "Transition" covers
// the screen and its "TriggerTransition" animation fades it away. The fade never holds the
// scene up: the scene plays from its first frame and the overlay takes no touches.
class PWFadeTransition : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWFadeTransition>& t);
  void awake() override;
  void start() override;

  void LoadLevel();

  static constexpr const char* kTransitionTag = "Transition";
  static constexpr const char* kTrigger = "TriggerTransition";
  // The overlay's opacity this far into the fade: fully over at 0, gone at fadeSeconds.
  static float overlayOpacity(float elapsed, float fadeSeconds);

  engine::Ref<engine::Animator> animator;
  float transitionDelayTime = 1.f;
  float fadeSeconds = 0.15f;

 private:
  engine::Routine transition();
};

}  // namespace game
