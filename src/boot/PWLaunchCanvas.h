#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The launch screen: at its start the launch step runs.
class PWLaunchCanvas : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWLaunchCanvas>& t);
  void start() override;

  engine::Ref<PWPreferences> pwP;
  bool DEBUG_MODE = false;
  engine::Ref<engine::SceneObject> imageObj;
};

}  // namespace game
