#pragma once
#include "engine/data/Describable.h"

namespace engine {
class Store;
}

namespace game {

// Keeps the game scene's tutorial overlay for a new player's very first round (level 1, no
// egg ever sent, come from the menu) and hides it otherwise, so it never stands between a player and the game.
class PWTutorialGate : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWTutorialGate>&) {}
  void awake() override;

  static bool isFirstRound(const engine::Store& store);
};

}  // namespace game
