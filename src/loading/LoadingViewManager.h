#pragma once
#include <utility>
#include <vector>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class TextLabel;
class VectorIcon;
}  // namespace engine

namespace game {

// The splash over the menu, which the boot fades out while the services start. The splash
// and everything drawn on it fade together; its canvas rides on the services object while it
// fades, so the logo stays up for the whole fade even when the first round loads under it,
// and it goes once the fade is over.
class LoadingViewManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<LoadingViewManager>& t);

  void FadeInSplash();

  static constexpr float kFadeSeconds = 0.5f;
  // Ease-in circular: slow at first, fast at the end.
  static float easeInCirc(float t);

  engine::Ref<engine::SceneObject> SplashImage;

 private:
  struct Faded {
    std::vector<std::pair<engine::Ref<engine::Image>, float>> images;
    std::vector<std::pair<engine::Ref<engine::TextLabel>, float>> labels;
    std::vector<std::pair<engine::Ref<engine::VectorIcon>, float>> icons;
  };
  static Faded collect(engine::SceneObject& root);
  static void setOpacity(const Faded& faded, float k);
  void keepAcrossSceneLoads();
  engine::Routine fadeOut(Faded faded);
};

}  // namespace game
