#pragma once

namespace engine {
class Engine;
}

namespace game {

// The ads component's banner, reached by its bindable operations: the ads stand above the
// loading views in the house, so these name the operations instead of the type. Nothing
// happens when there is no ads component.
struct AdBanner {
  static constexpr const char* kAdsClass = "PWGoogleAdManager";
  static void Show(engine::Engine& engine);
  static void Hide(engine::Engine& engine);
};

}  // namespace game
