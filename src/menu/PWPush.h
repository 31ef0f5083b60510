#pragma once
#include "engine/data/Describable.h"

namespace game {

// The notifications toggle's button.
class PWPush : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWPush>& t);

  void pushPressed();
};

}  // namespace game
