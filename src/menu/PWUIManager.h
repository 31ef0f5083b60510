#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace game {

// Which menu screen is current, and the last round's result as the menu shows it.
class PWUIManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWUIManager>& t);

  std::string currentState = "Splash";
  std::string gameResult = "Unplayed";
};

}  // namespace game
