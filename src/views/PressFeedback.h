#pragma once

namespace engine {
class Component;
}

namespace game {

// The click sound and the light vibration of a press, each skipped when its component is
// not in the scene.
class PressFeedback {
 public:
  static void Click(const engine::Component& pressed);
  static void Vibrate(const engine::Component& pressed);
  static void ClickAndVibrate(const engine::Component& pressed);
};

}  // namespace game
