#pragma once
#include "engine/data/Describable.h"

namespace game {

// The studio's terms page, over the game when online.
class PWTerms : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWTerms>& t);

  void showTerms();
};

}  // namespace game
