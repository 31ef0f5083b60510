#pragma once
#include <functional>
#include <string>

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

// Says what the launch rules had to mend, one line each.
using LaunchNote = std::function<void(const std::string&)>;
// The launch rules, in the order of the key table, after every stored number out of its range
// has been brought back to the nearest value in it.
void applyLaunchRules(engine::Store& store, const LaunchNote& note = {});

}  // namespace game
