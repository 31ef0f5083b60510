#pragma once

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's share button.
class PWShareGame : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWShareGame>& t);
  void start() override;

  void ShareGamePressed();
};

}  // namespace game
