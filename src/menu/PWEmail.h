#pragma once
#include "engine/data/Describable.h"

namespace game {

// The newsletter toggle's button.
class PWEmail : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWEmail>& t);

  void emailPressed();
};

}  // namespace game
