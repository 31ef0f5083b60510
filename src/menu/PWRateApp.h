#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The app's store page for rating, and the memory that the player went there.
class PWRateApp : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWRateApp>& t);
  void start() override;

  void RateApp();
};

}  // namespace game
