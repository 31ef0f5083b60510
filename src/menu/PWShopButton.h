#pragma once

#include "engine/data/Describable.h"

namespace game {

// The merchandise shop button: the shop page over the game when online.
class PWShopButton : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWShopButton>& t);

  void ShopPressed();
};

}  // namespace game
