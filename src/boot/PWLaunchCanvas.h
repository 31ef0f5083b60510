#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The launch screen: at its start the launch step runs.
class PWLaunchCanvas : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWLaunchCanvas>& t);
  void start() override;

  engine::Ref<engine::SceneObject> imageObj;
};

}  // namespace game
