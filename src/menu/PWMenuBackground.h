#pragma once

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's background; it only keeps the debug flag.
class PWMenuBackground : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWMenuBackground>& t);
  void start() override;
};

}  // namespace game
