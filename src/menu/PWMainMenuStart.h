#pragma once

#include "engine/data/Describable.h"

namespace game {

// Marks the menu scene; it has no behaviour.
class PWMainMenuStart : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWMainMenuStart>& t);
};

}  // namespace game
