#pragma once
#include "engine/data/Describable.h"

namespace game {

// The vibration toggle's button.
class PWVibration : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWVibration>& t);

  void vibrationPressed();
};

}  // namespace game
