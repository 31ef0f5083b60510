#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The version label. Eleven taps reset the player's switches and progress: a hidden gesture
// for support and testing.
class PWVersion : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWVersion>& t);
  void start() override;

  void UpdateTextLabel();
  void LabelPressed();

  static constexpr int kTapsToReset = 11;

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  int32_t tapCount = 0;

 private:
  void resetApp();
};

}  // namespace game
