#pragma once

#include "engine/data/Describable.h"

namespace game {

// The menu's settings button; the settings view itself is opened by the button's own binding.
class PWSettingsButton : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWSettingsButton>& t);

  void SettingsPressed();
};

}  // namespace game
