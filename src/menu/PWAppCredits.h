#pragma once
#include "engine/data/Describable.h"

namespace game {

// The studio's credits page, over the game when online.
class PWAppCredits : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWAppCredits>& t);

  void showAppCredits();
};

}  // namespace game
