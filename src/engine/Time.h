#pragma once
#include <cstdint>

namespace engine {

// Clocks of the running engine. Scaled values follow timeScale (0 freezes game time);
// the unscaled ones keep running through a pause.
struct Time {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float timeScale = 1.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  uint64_t frameCount = 0;
  float fixedDeltaTime = 0.02f;
  int targetFrameRate = 60;
};

}  // namespace engine
