#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The version label. Eleven taps reset the player's switches and progress: a hidden gesture
// for support and testing.
class PWVersion : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWVersion>& t);
  void start() override;

  void UpdateTextLabel();
  void LabelPressed();

  static constexpr int kTapsToReset = 11;

  int32_t tapCount = 0;

 private:
  void resetApp();
};

}  // namespace game
