#pragma once
#include "engine/data/Describable.h"

namespace game {

// Colours the loading view after a round: green after a pass, red after a fail, with a white
// bar and text and no logo. Only when the loading scene was entered from the game scene.
class PWLoadingViewScript : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWLoadingViewScript>& t);
  void start() override;

  static constexpr glm::vec4 kPassBackground{0.16862746f, 1.f, 0.f, 1.f};
  static constexpr glm::vec4 kFailBackground{1.f, 0.f, 0.f, 1.f};

  engine::Ref<engine::SceneObject> cam;
  engine::Ref<engine::SceneObject> logo;
  engine::Ref<engine::SceneObject> loadingBar;
  engine::Ref<engine::SceneObject> loadingText;

 private:
  void colourFor(const glm::vec4& background);
};

}  // namespace game
