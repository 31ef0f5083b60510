#pragma once
#include "engine/data/Describable.h"

namespace game {

// The sound toggle's button.
class PWSound : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWSound>& t);

  void soundPressed();
};

}  // namespace game
