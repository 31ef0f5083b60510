#pragma once
#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace game {

// The splash image over the menu, which the boot fades out while the services start.
class LoadingViewManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<LoadingViewManager>& t);

  void FadeInSplash();

  static constexpr float kFadeSeconds = 0.5f;
  // Ease-in circular: slow at first, fast at the end.
  static float easeInCirc(float t);

  engine::Ref<engine::SceneObject> SplashImage;

 private:
  engine::Routine fadeOut(float from);
};

}  // namespace game
