#pragma once
#include "engine/data/Describable.h"

namespace game {

// Starts the game over: progress, switches and language back to a first launch's values.
// The toggles on screen follow the next time the settings view opens.
class PWResetButton : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWResetButton>& t);

  void ResetPressed();

  static constexpr const char* kConfirmation = "reset confirmed";
};

}  // namespace game
