#pragma once

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's rate button: the store's rating page, through the rating component.
class PWRateGame : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWRateGame>& t);
  void start() override;

  void RateGamePressed();
};

}  // namespace game
