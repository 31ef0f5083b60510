#pragma once
#include "engine/data/Describable.h"

namespace game {

// The studio's privacy page, over the game when online.
class PWPrivacy : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWPrivacy>& t);

  void showPrivacy();
};

}  // namespace game
