/*
 * Turns the platform service's answer into a name that other components compare, and judges
 * tablets from pixel size and density. start sets the name once, so the name tests depend on it
 * having run; the size and tablet tests ask the service and the engine afresh on each call. The
 * static functions take plain numbers and need no component.
 */
#include "state/PWEnvironment.h"

#include "engine/data/Registry.h"

#include <algorithm>
#include <cmath>

#include "state/PWPreferences.h"
#include "engine/Engine.h"

namespace game {

namespace {

const platform::Environment& platformOf(const engine::Component& c) {
  // A static fallback keeps the returned reference valid after the function ends when there is no
  // service.
  static const platform::Environment none(platform::Platform::Other);
  auto* environment = c.services().get<platform::Environment>();
  return environment ? *environment : none;
}

}  // namespace

void PWEnvironment::describe(engine::TypeBuilder<PWEnvironment>& t) {
  t.field("environment", &PWEnvironment::environment).field("DEBUG_MODE", &PWEnvironment::DEBUG_MODE);
}

void PWEnvironment::start() {
  copyDebugFlag();
  struct Kind {
    platform::Platform platform;
    const char* name;
  };
  static constexpr Kind kKinds[] = {
      {platform::Platform::Editor, "VantorEditor"},
      {platform::Platform::IOS, "iOS"},
      {platform::Platform::Android, "Android"},
  };
  const platform::Platform kind = platformOf(*this).platform();
  // A platform with no row leaves environment unchanged and traces nothing.
  for (const Kind& k : kKinds)
    if (k.platform == kind) {
      environment = k.name;
      trace(environment + " Environment");
    }
}

float PWEnvironment::diagonalInches(int width, int height, float dpi) {
  // Pixels over dots per inch give inches: 1200 by 1600 at 200 dpi is 6 by 8, so 10 across the
  // diagonal.
  const float w = static_cast<float>(width) / dpi;
  const float h = static_cast<float>(height) / dpi;
  return std::sqrt(w * w + h * h);
}

float PWEnvironment::returnDeviceDiagonalSizeInInches() const {
  const float inches = diagonalInches(engine().screenWidth, engine().screenHeight, platformOf(*this).screenDpi());
  trace("screen inches: " + std::to_string(inches));
  return inches;
}

bool PWEnvironment::isTabletScreen(int width, int height, float dpi, platform::Platform kind) {
  // The longer side counts, so rotation makes no difference. A 1080 by 2340 phone at 440 dpi
  // passes here but measures about 5.86 inches, short of 6.5.
  if (std::max(width, height) < kTabletMinPixels) return false;
  if (kind != platform::Platform::Android && kind != platform::Platform::IOS) return false;
  return diagonalInches(width, height, dpi) >= kTabletMinInches;
}

bool PWEnvironment::isTablet() const {
  const auto& environment = platformOf(*this);
  return isTabletScreen(engine().screenWidth, engine().screenHeight, environment.screenDpi(), environment.platform());
}

bool RunningInEditor(const engine::Component& asking) {
  auto environment = asking.find<PWEnvironment>();
  return environment && environment->RunningInVantorEditor();
}

}  // namespace game
