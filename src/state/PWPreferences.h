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

// A component's copy of the app-wide debug flag: the preferences' value when they exist.
bool appDebugMode(const engine::Component& c, bool fallback = false);
// What most components do at start: find the preferences into pwP and copy their debug
// flag; a scene without preferences keeps the component's own value.
void copyDebugFlag(const engine::Component& c, engine::Ref<PWPreferences>& pwP, bool& debugMode);

}  // namespace game
