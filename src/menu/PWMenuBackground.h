#pragma once

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The menu's background; it only keeps the debug flag.
class PWMenuBackground : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWMenuBackground>& t);
  void start() override;

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
