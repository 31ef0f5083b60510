#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "platform/Environment.h"
#include "state/TracedComponent.h"

namespace game {

// Which platform the app runs on, as the other components ask it, and a tablet test.
class PWEnvironment : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWEnvironment>& t);
  void start() override;

  bool RunningInVantorEditor() const { return environment == "VantorEditor"; }
  bool RunningIniOS() const { return environment == "iOS"; }
  bool RunningInAndroid() const { return environment == "Android"; }
  bool RunningInWebGL() const { return environment == "WebGL"; }
  float returnDeviceDiagonalSizeInInches() const;
  bool isTablet() const;

  static constexpr int kTabletMinPixels = 800;
  static constexpr float kTabletMinInches = 6.5f;
  static float diagonalInches(int width, int height, float dpi);
  static bool isTabletScreen(int width, int height, float dpi, platform::Platform kind);

  std::string environment;
};

// The editor test of the components that ask it: false when there is no environment component.
bool RunningInEditor(const engine::Component& asking);

}  // namespace game
