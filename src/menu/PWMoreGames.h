#pragma once

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's more-games button, which hands over to the more-apps component.
class PWMoreGames : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWMoreGames>& t);
  void start() override;

  void moreGamePressed();
};

}  // namespace game
