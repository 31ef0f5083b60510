#pragma once
#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"

namespace game {

// Applies the launch rules of every stored key once per launch, holds the app-wide debug
// flag that every component copies, and records the screen's pixel size.
class PWPreferences : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWPreferences>& t);
  void start() override;

  bool RELEASE_BUILD = true;
  bool DEBUG_MODE = false;
  float screenWidth = 0.f;
  float screenHeight = 0.f;
  engine::Ref<engine::Camera> cam;
};

// The launch rules, in the order of the key table.
void applyLaunchRules(engine::Store& store);

}  // namespace game
