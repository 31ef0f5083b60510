#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace engine {
class Image;
}

namespace game {

class PWPreferences;
class PWLoading;

// The loading view's bar: its image stretched sideways to the loader's progress plus a bonus
// that grows every frame up to a cap, so the bar keeps moving while a load reports little.
// The fill is not capped at the full width.
class PWProgressBar : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWProgressBar>& t);
  void start() override;
  void update() override;
  void Reset();

  static constexpr float kInitialFill = 0.05f;
  static constexpr float kBonusStep = 0.01f;
  static constexpr float kBonusCap = 0.6f;

  engine::Ref<engine::Image> image;
  float progress = kInitialFill;
  float progressFactor = 0.f;
  engine::Ref<PWLoading> loading;

 private:
  void setFill(float fill);
};

}  // namespace game
